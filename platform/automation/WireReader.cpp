/*
 * Decodes msgpack out of received bytes one element at a time, and measures a whole value before
 * anything is built from it. Next reads the lead byte, then takes numbers and lengths through Word
 * and bodies through Take, which moves the reader's offset. A container yields its count alone, so
 * the caller reads the elements that follow. CheckWireValue does so for a complete value and
 * leaves the reader behind it; building the value afterwards needs a reader from the old offset.
 */
#include "platform/automation/WireReader.h"

#include "platform/automation/RpcSettings.h"
#include "platform/core/Variant.h"

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace plat {

namespace {

[[noreturn]] void Malformed(const std::string& what)
{
    throw ERpcError("Malformed message: " + what);
}

// What the variants of a value take: every element a Variant, every array its
// element store and bounds beside it, every text beyond the short-string
// buffer its bytes; allocator headers included. An array is one block now,
// smaller than this counts; the count stays, so that the budget refuses
// exactly the frames it refused.
constexpr std::size_t kAllocationOverhead = 16;
constexpr std::size_t kElementCost = sizeof(Variant);
constexpr std::size_t kArrayCost = 64 + 3 * kAllocationOverhead;
constexpr std::size_t kShortText = 15;

// A text of 15 bytes costs nothing beyond its element; one of 16 costs 16 + 1 + 16 = 33, for its
// bytes, the terminator and the allocator header.
std::size_t TextCost(std::size_t size)
{
    return size > kShortText ? size + 1 + kAllocationOverhead : 0;
}

} // namespace

WireReader::WireReader(std::string_view bytes, std::size_t offset)
    : m_bytes(bytes)
    , m_at(offset)
{
}

void WireReader::CutShort() const
{
    Malformed("message cut short at offset " + std::to_string(m_bytes.size()));
}

std::uint64_t WireReader::Word(std::size_t width)
{
    const std::string_view bytes = Take(width);
    std::uint64_t word = 0;
    // Big-endian, as msgpack has it: 01 02 gives 258. The cast keeps a byte from 0x80 up from
    // being sign-extended over the bytes already gathered.
    for (char b : bytes)
        word = (word << 8) | static_cast<unsigned char>(b);
    return word;
}

WireItem WireReader::Next()
{
    using Kind = WireItem::Kind;
    const std::size_t start = m_at;
    const auto byte = static_cast<unsigned char>(Take(1)[0]);
    WireItem item;
    auto text = [&](Kind kind, std::size_t size) {
        item.Type = kind;
        item.Bytes = Take(size);
    };
    auto container = [&](Kind kind, std::uint64_t count) {
        item.Type = kind;
        item.Count = static_cast<std::uint32_t>(count);
    };
    // The size comes as an argument, so it is read before the type byte taken here, and the body
    // last: the order on the wire.
    auto ext = [&](std::size_t size) {
        item.Type = Kind::Ext;
        item.ExtType = static_cast<std::int8_t>(Word(1));
        item.Bytes = Take(size);
    };
    // Lead bytes below 0xc0 and from 0xe0 up carry their value or length themselves: 0x93 is an
    // array of 3, 0xa5 a text of 5 bytes, 0xff is -1. The order of the tests matters, as the first
    // four check an upper end alone.
    if (byte <= 0x7f) {
        item.Type = Kind::Unsigned;
        item.Unsigned = byte;
    } else if (byte <= 0x8f) {
        container(Kind::Map, byte & 0x0f);
    } else if (byte <= 0x9f) {
        container(Kind::Array, byte & 0x0f);
    } else if (byte <= 0xbf) {
        text(Kind::Str, byte & 0x1f);
    } else if (byte >= 0xe0) {
        item.Type = Kind::Signed;
        item.Signed = static_cast<std::int8_t>(byte);
    } else {
        switch (byte) {
        case 0xc0: item.Type = Kind::Nil; break;
        case 0xc2: item.Type = Kind::Boolean; break;
        case 0xc3: item.Type = Kind::Boolean; item.Boolean = true; break;
        case 0xc4: text(Kind::Bin, Word(1)); break;
        case 0xc5: text(Kind::Bin, Word(2)); break;
        case 0xc6: text(Kind::Bin, Word(4)); break;
        case 0xc7: ext(Word(1)); break;
        case 0xc8: ext(Word(2)); break;
        case 0xc9: ext(Word(4)); break;
        case 0xca: item.Type = Kind::Float; item.Float = std::bit_cast<float>(static_cast<std::uint32_t>(Word(4))); break;
        case 0xcb: item.Type = Kind::Float; item.Float = std::bit_cast<double>(Word(8)); break;
        case 0xcc: item.Type = Kind::Unsigned; item.Unsigned = Word(1); break;
        case 0xcd: item.Type = Kind::Unsigned; item.Unsigned = Word(2); break;
        case 0xce: item.Type = Kind::Unsigned; item.Unsigned = Word(4); break;
        case 0xcf: item.Type = Kind::Unsigned; item.Unsigned = Word(8); break;
        // Narrowing to the width read restores the sign: ff is 255 as a word and -1 here. Type is
        // set after the switch.
        case 0xd0: item.Signed = static_cast<std::int8_t>(Word(1)); break;
        case 0xd1: item.Signed = static_cast<std::int16_t>(Word(2)); break;
        case 0xd2: item.Signed = static_cast<std::int32_t>(Word(4)); break;
        case 0xd3: item.Signed = static_cast<std::int64_t>(Word(8)); break;
        case 0xd4: ext(1); break;
        case 0xd5: ext(2); break;
        case 0xd6: ext(4); break;
        case 0xd7: ext(8); break;
        case 0xd8: ext(16); break;
        case 0xd9: text(Kind::Str, Word(1)); break;
        case 0xda: text(Kind::Str, Word(2)); break;
        case 0xdb: text(Kind::Str, Word(4)); break;
        case 0xdc: container(Kind::Array, Word(2)); break;
        case 0xdd: container(Kind::Array, Word(4)); break;
        case 0xde: container(Kind::Map, Word(2)); break;
        case 0xdf: container(Kind::Map, Word(4)); break;
        default: m_at = start; Malformed("invalid msgpack byte at offset " + std::to_string(start));
        }
        // Signed ints that fit no negative range read as unsigned, as msgpack's own reader does.
        if (byte >= 0xd0 && byte <= 0xd3) {
            item.Type = item.Signed < 0 ? Kind::Signed : Kind::Unsigned;
            item.Unsigned = item.Signed < 0 ? 0 : static_cast<std::uint64_t>(item.Signed);
        }
    }
    return item;
}

std::size_t CheckWireValue(WireReader& reader, std::size_t maxDepth, std::size_t budget)
{
    using Kind = WireItem::Kind;
    std::vector<std::uint64_t> open; // elements still to come in each open container
    std::size_t cost = 0;
    do {
        // Counted off before the element is read, as a container pushes its own count on top. Full
        // containers were popped at the end of the last turn, so the count here is at least 1.
        if (!open.empty())
            --open.back();
        const WireItem item = reader.Next();
        cost += kElementCost;
        if (item.Type == Kind::Str || item.Type == Kind::Bin)
            cost += TextCost(item.Bytes.size());
        if (item.Type == Kind::Array || item.Type == Kind::Map) {
            // A map's keys and values count singly; in 64 bits, since twice a 32-bit count could
            // wrap. An element takes at least a byte, so a count above the bytes left cannot be
            // met.
            const std::uint64_t count = item.Type == Kind::Map ? 2 * std::uint64_t{item.Count} : item.Count;
            if (count > reader.Remaining())
                Malformed(std::string(item.Type == Kind::Map ? "map" : "array") + " of " + std::to_string(item.Count)
                          + " elements exceeds the message size");
            if (open.size() >= maxDepth)
                Malformed("nested deeper than " + std::to_string(maxDepth) + " levels");
            cost += kArrayCost;
            open.push_back(count);
        }
        if (cost > budget)
            throw ERpcLimit("Message refused: its values would take more than " + std::to_string(budget)
                            + " bytes of memory, the limit for a message of its size");
        // One element can complete several containers: in [[1]] the 1 closes both. An empty
        // container closes at once.
        while (!open.empty() && open.back() == 0)
            open.pop_back();
    } while (!open.empty());
    return cost;
}

} // namespace plat
