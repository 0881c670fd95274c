/*
 * Turns a tree of variants into msgpack and back, by one recursion each way: Packer appends to a
 * WireBuffer, Unpacker draws items from a WireReader. Zero-based lists travel as plain msgpack
 * arrays, other arrays as a map of bounds and items, and empty values, dates and objects as
 * extension types. Both directions ask the mapper for object ids and for an optional WireRepeats,
 * and count values and objects to tell which lists may be kept. Received bytes have to pass
 * CheckWireValue before they are built, as UnpackVariant arranges.
 */
#include "platform/automation/WireVariant.h"

#include "platform/automation/RpcSettings.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <utility>

namespace plat {

WireObjectMapper::~WireObjectMapper() = default;

namespace {

constexpr std::size_t kWireWordSize = 8;
// Keeps the walk over an array with an empty second dimension short.
constexpr std::int64_t kMaxWireDimension = 1 << 24;

// Writes the word high byte first, the order ReadWord expects: 1 goes as seven zero bytes and a
// 01. The extension header must be followed by exactly the eight bytes it announces.
void PackWord(WirePacker& packer, WireExtType type, std::uint64_t word)
{
    char bytes[kWireWordSize];
    for (std::size_t i = 0; i < kWireWordSize; ++i)
        bytes[i] = static_cast<char>((word >> (8 * (kWireWordSize - 1 - i))) & 0xFF);
    packer.pack_ext(kWireWordSize, type);
    packer.pack_ext_body(bytes, kWireWordSize);
}

// Takes whatever length it is given, so UnpackExt checks for eight bytes first.
std::uint64_t ReadWord(std::string_view bytes)
{
    std::uint64_t word = 0;
    for (char b : bytes)
        word = (word << 8) | static_cast<unsigned char>(b);
    return word;
}

// Serves one value: the counters start at zero and run on through all its levels, and PackList
// takes differences of them to measure a single list.
class Packer {
public:
    Packer(WireBuffer& buffer, WireObjectMapper& mapper)
        : m_buffer(buffer)
        , m_packer(buffer)
        , m_mapper(mapper)
        , m_repeats(mapper.SentRepeats())
    {
    }

    void Pack(const Variant& ref, int depth)
    {
        const Variant& value = ref.Deref();
        // The outermost value has depth 0 and a value at exactly kMaxWireDepth still passes.
        // Unpack applies the same rule, so both ends agree on the levels of values.
        if (depth > kMaxWireDepth)
            throw EOleError("Variant nested deeper than " + std::to_string(kMaxWireDepth) + " levels cannot be sent");
        m_deepest = std::max(m_deepest, depth);
        ++m_values;
        switch (value.Type()) {
        case VarType::Empty:
            // Nil already stands for Null, so Empty needs a form of its own: an extension without
            // a body.
            m_packer.pack_ext(0, kWireEmpty);
            break;
        case VarType::Null:
            m_packer.pack_nil();
            break;
        case VarType::Integer:
            m_packer.pack_int64(value.AsInteger());
            break;
        case VarType::Float:
            PackFloat64(value.AsFloat());
            break;
        case VarType::Boolean:
            value.AsBoolean() ? m_packer.pack_true() : m_packer.pack_false();
            break;
        case VarType::Date:
            // The bits of the double travel unchanged, so nothing is rounded, and the extension
            // type keeps a date apart from a Float.
            PackWord(m_packer, kWireDate, std::bit_cast<std::uint64_t>(value.AsDate()));
            break;
        case VarType::String: {
            const std::string_view text = value.StringView();
            m_packer.pack_str(static_cast<std::uint32_t>(text.size()));
            m_packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
            break;
        }
        case VarType::Dispatch: {
            const DispatchRef object = value.AsDispatch();
            // A null reference goes as id 0, which UnpackExt turns back into an empty one without
            // asking the mapper. Null or not, it is counted, and that keeps the lists around it
            // from being noted as repeats: bytes sent again would bypass ObjectToId.
            ++m_objects;
            PackWord(m_packer, kWireObject, object ? m_mapper.ObjectToId(object) : 0);
            break;
        }
        case VarType::Array:
            PackArray(value, depth);
            break;
        case VarType::ByRef:
            throw EOleError("A by-reference variant cannot be sent inside another value");
        }
    }

private:
    // The packer's pack_double writes whole numbers as integers; a Float must stay a Float.
    void PackFloat64(double value)
    {
        // Writes the float 64 form by hand, the lead byte 0xcb and the bits high byte first: 1.0
        // becomes cb 3f f0 and six zero bytes, where an integer would be the single byte 01.
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
        char bytes[1 + kWireWordSize];
        bytes[0] = static_cast<char>(0xcb);
        for (std::size_t i = 0; i < kWireWordSize; ++i)
            bytes[1 + i] = static_cast<char>((bits >> (8 * (kWireWordSize - 1 - i))) & 0xFF);
        m_buffer.write(bytes, sizeof bytes);
    }

    // An array from 1 to 3 becomes a map with "bounds" [[1, 3]] and "items" of three elements. A
    // list from 0 needs no bounds, since the reader makes one from the count alone.
    void PackArray(const Variant& value, int depth)
    {
        const int dims = value.DimCount();
        if (dims == 1 && value.LowBound(1) == 0) {
            PackList(value, depth);
            return;
        }
        m_packer.pack_map(2);
        m_packer.pack(std::string("bounds"));
        m_packer.pack_array(static_cast<std::uint32_t>(dims));
        for (int d = 1; d <= dims; ++d) {
            m_packer.pack_array(2);
            m_packer.pack_int(value.LowBound(d));
            m_packer.pack_int(value.HighBound(d));
        }
        m_packer.pack(std::string("items"));
        PackItems(value, depth);
    }

    // A list sent before goes as the bytes it went as, unless at this depth
    // it would nest too deep (then packing it says so).
    void PackList(const Variant& list, int depth)
    {
        // The length test also makes sure that the list has a first element, whose address Written
        // uses as the key.
        if (!m_repeats || list.HighBound(1) + 1 < WireRepeats::kMinCount)
            return PackItems(list, depth);
        int height = 0;
        // The height is relative to the list, so it holds at another depth: a flat list has height
        // 1 and reaches level 6 when sent at depth 5. The enclosing lists still need that level in
        // m_deepest. A kept list holds no objects, so m_objects stays right.
        if (const std::string* bytes = m_repeats->Written(list, height); bytes && depth + height <= kMaxWireDepth) {
            m_buffer.write(bytes->data(), bytes->size());
            m_deepest = std::max(m_deepest, depth + height);
            return;
        }
        const std::size_t start = m_buffer.Bytes.size();
        const std::size_t objects = m_objects;
        const std::size_t values = m_values;
        // Starts the measure afresh at this list's own depth. Otherwise a deeper sibling packed
        // earlier would count into its height, and the list would be denied reuse at depths where
        // it fits.
        const int deepest = std::exchange(m_deepest, depth);
        PackItems(list, depth);
        // The list is the last thing in the buffer, so its bytes run from start, the header
        // included, to the end. The view points into the buffer; Note copies it before more is
        // packed.
        if (m_objects == objects)
            m_repeats->NoteWritten(list, std::string_view(m_buffer.Bytes).substr(start), m_values - values,
                                   m_deepest - depth);
        // Brings back the deepest level seen before this list, which the enclosing list's height
        // depends on.
        m_deepest = std::max(m_deepest, deepest);
    }

    // Row by row: the first index changes slowest.
    void PackItems(const Variant& value, int depth)
    {
        const ArrayBound first = value.Bounds(1);
        if (value.DimCount() == 1) {
            m_packer.pack_array(static_cast<std::uint32_t>(first.Count()));
            for (int i = first.Low; i <= first.High; ++i)
                Pack(value.At(i), depth + 1);
            return;
        }
        // The announced count must match the calls to Pack below: bounds 0 to 1 and 0 to 2 give 2
        // * 3 = 6 elements, in the order (0,0), (0,1), (0,2), (1,0) and so on. With an empty
        // dimension the header says 0 and nothing follows.
        const ArrayBound second = value.Bounds(2);
        m_packer.pack_array(static_cast<std::uint32_t>(first.Count()) * static_cast<std::uint32_t>(second.Count()));
        for (int i = first.Low; i <= first.High; ++i)
            for (int j = second.Low; j <= second.High; ++j)
                Pack(value.At(i, j), depth + 1);
    }

    WireBuffer& m_buffer;
    WirePacker m_packer;
    WireObjectMapper& m_mapper;
    // Null when the mapper keeps no lists; every list is then packed in full.
    WireRepeats* m_repeats;
    std::size_t m_objects = 0; // objects packed so far
    std::size_t m_values = 0; // values packed so far
    int m_deepest = 0; // the deepest level packed so far
};

// Builds one value. The path to the element at hand is kept as steps on the side, so a correct
// message costs no error text.
class Unpacker {
public:
    Unpacker(WireObjectMapper& mapper, const std::string& where)
        : m_mapper(mapper)
        , m_where(where)
        , m_repeats(mapper.ReceivedRepeats())
    {
    }

    Variant Unpack(WireReader& reader, int depth)
    {
        if (depth > kMaxWireDepth)
            Fail("nested deeper than " + std::to_string(kMaxWireDepth) + " levels");
        // Taken before the header is read: kept lists are compared and noted with their header
        // bytes.
        const std::size_t start = reader.Offset();
        const WireItem item = reader.Next();
        ++m_values;
        switch (item.Type) {
        case WireItem::Kind::Nil:
            return Variant::Null();
        case WireItem::Kind::Boolean:
            return Variant(item.Boolean);
        case WireItem::Kind::Unsigned:
            // A Variant holds a signed 64-bit integer, so 2^63 and above would turn negative in
            // the cast below.
            if (item.Unsigned > static_cast<std::uint64_t>(INT64_MAX))
                Fail("integer " + std::to_string(item.Unsigned) + " out of range");
            return Variant(static_cast<std::int64_t>(item.Unsigned));
        case WireItem::Kind::Signed:
            return Variant(item.Signed);
        case WireItem::Kind::Float:
            return Variant(item.Float);
        case WireItem::Kind::Str:
        case WireItem::Kind::Bin:
            return Variant(item.Bytes);
        case WireItem::Kind::Ext:
            return UnpackExt(item);
        case WireItem::Kind::Array:
            return UnpackList(reader, start, item.Count, depth);
        case WireItem::Kind::Map:
            return UnpackBoundedArray(reader, item.Count, depth);
        }
        Fail("unknown msgpack type");
    }

private:
    // A place in the value, turned into text only when something is wrong there.
    struct Step {
        const char* Key = nullptr; // ".Key", else "[Index]"
        std::uint32_t Index = 0;
    };

    // Holds a step on the path for the length of a scope. Fail composes its text before the throw
    // unwinds these scopes, so the message still has the full path, and the path is right again on
    // every way out.
    class Within {
    public:
        Within(std::vector<Step>& path, Step step)
            : m_path(path)
        {
            m_path.push_back(step);
        }
        ~Within() { m_path.pop_back(); }

    private:
        std::vector<Step>& m_path;
    };

    // With the steps 2, "items" and 5 the place reads as m_where followed by [2].items[5].
    [[noreturn]] void Fail(const std::string& what) const
    {
        std::string where = m_where;
        for (const Step& step : m_path)
            where += step.Key ? "." + std::string(step.Key) : "[" + std::to_string(step.Index) + "]";
        throw ERpcError("Malformed value at " + where + ": " + what);
    }

    Variant UnpackExt(const WireItem& ext)
    {
        // Type and size are both settled before the body is read as a word, which would accept any
        // length.
        const std::size_t expected = ext.ExtType == kWireEmpty ? 0 : kWireWordSize;
        if (ext.ExtType != kWireEmpty && ext.ExtType != kWireDate && ext.ExtType != kWireObject)
            Fail("unknown extension type " + std::to_string(ext.ExtType));
        if (ext.Bytes.size() != expected)
            Fail("extension type " + std::to_string(ext.ExtType) + " of " + std::to_string(ext.Bytes.size())
                 + " bytes, expected " + std::to_string(expected));
        if (ext.ExtType == kWireEmpty)
            return {};
        const std::uint64_t word = ReadWord(ext.Bytes);
        if (ext.ExtType == kWireDate)
            return Variant::FromDate(std::bit_cast<double>(word));
        // Counted for id 0 too, as on the sending side. A list with objects is never kept, so its
        // ids go through the mapper each time it arrives.
        ++m_objects;
        return Variant(word == 0 ? DispatchRef() : m_mapper.IdToObject(word));
    }

    // A list received before is a copy of the one kept, sharing its elements;
    // the reader's walk over the message has checked its nesting already.
    Variant UnpackList(WireReader& reader, std::size_t start, std::uint32_t count, int depth)
    {
        if (!m_repeats || count < static_cast<std::uint32_t>(WireRepeats::kMinCount))
            return UnpackItems(reader, Variant::CreateList(static_cast<int>(count)), depth);
        std::size_t length = 0;
        if (const Variant* kept = m_repeats->Read(reader.BytesFrom(start), count, length)) {
            // Jumps over the whole list, header included, to where reading its elements would have
            // ended.
            reader = reader.From(start + length);
            return *kept;
        }
        const std::size_t objects = m_objects;
        const std::size_t values = m_values;
        Variant list = UnpackItems(reader, Variant::CreateList(static_cast<int>(count)), depth);
        // Objects met inside this list moved the counter, which rules the list out. The bytes
        // noted run from its header to the reader's present place.
        if (m_objects == objects)
            m_repeats->NoteRead(reader.BytesFrom(start).substr(0, reader.Offset() - start), list, m_values - values);
        return list;
    }

    // The elements of the array follow at the reader's position, row by row.
    Variant UnpackItems(WireReader& reader, Variant array, int depth)
    {
        const bool twoDims = array.DimCount() == 2;
        const ArrayBound first = array.Bounds(1);
        // A single dimension gets a second one of a single index, so the inner loop runs once per
        // element and both shapes share the code.
        const ArrayBound second = twoDims ? array.Bounds(2) : ArrayBound{0, 0};
        std::uint32_t k = 0;
        for (int i = first.Low; i <= first.High; ++i) {
            for (int j = second.Low; j <= second.High; ++j, ++k) {
                // The index reported is the position in the flat "items", not the pair of indexes:
                // in an array of 2 by 3 the last element is [5].
                const Within at(m_path, Step{nullptr, k});
                (twoDims ? array.At(i, j) : array.At(i)) = Unpack(reader, depth + 1);
            }
        }
        return array;
    }

    // Works in two passes, since the keys may come in either order. The first reads the bounds and
    // steps over the items, which leaves the caller's reader behind the map; the second builds the
    // items with a reader of its own. A key that comes twice is refused like an unknown one.
    Variant UnpackBoundedArray(WireReader& reader, std::uint32_t pairs, int depth)
    {
        std::vector<ArrayBound> bounds;
        std::size_t itemsAt = 0;
        bool haveItems = false;
        for (std::uint32_t i = 0; i < pairs; ++i) {
            const WireItem key = reader.Next();
            // A key that is not a text becomes empty, matches neither name and is refused below.
            const std::string name = key.Type == WireItem::Kind::Str ? std::string(key.Bytes) : "";
            if (name == "bounds" && bounds.empty()) {
                const Within at(m_path, Step{"bounds"});
                bounds = ReadBounds(reader);
            } else if (name == "items" && !haveItems) {
                // The bounds may come after the items: read them when the bounds are known.
                haveItems = true;
                itemsAt = reader.Offset();
                // Used here just to step over the value: both limits are off, though a count
                // beyond the bytes left is still refused.
                CheckWireValue(reader, SIZE_MAX, SIZE_MAX);
            } else {
                Fail("unexpected key in array map" + (name.empty() ? std::string() : " '" + name + "'"));
            }
        }
        if (bounds.empty() || !haveItems)
            Fail("array map needs \"bounds\" and \"items\"");
        // Bounds [1, 3] and [0, 1] give 3 * 2 = 6. Each factor is at most 2^24, so the product of
        // two fits easily in 64 bits.
        std::int64_t count = 1;
        for (const ArrayBound& bound : bounds)
            count *= static_cast<std::int64_t>(bound.High) - bound.Low + 1;
        const Within at(m_path, Step{"items"});
        WireReader items = reader.From(itemsAt);
        const WireItem header = items.Next();
        // The items were walked above, so their count is known to fit the bytes. Requiring the
        // same count here ties the array allocated below to elements that are there.
        if (header.Type != WireItem::Kind::Array || header.Count != count)
            Fail("expected an array of " + std::to_string(count) + " elements");
        return UnpackItems(items, Variant::CreateArray(std::move(bounds)), depth);
    }

    std::vector<ArrayBound> ReadBounds(WireReader& reader)
    {
        const WireItem list = reader.Next();
        if (list.Type != WireItem::Kind::Array || list.Count < 1 || list.Count > 2)
            Fail("expected one or two [low, high] pairs");
        std::vector<ArrayBound> bounds;
        for (std::uint32_t d = 0; d < list.Count; ++d) {
            const Within at(m_path, Step{nullptr, d});
            const WireItem pair = reader.Next();
            if (pair.Type != WireItem::Kind::Array || pair.Count != 2)
                Fail("expected [low, high]");
            const std::int64_t low = ReadBound(reader);
            const std::int64_t high = ReadBound(reader);
            // A high bound one below the low is an empty dimension, such as [0, -1]; anything
            // lower is an error.
            if (high < low - 1)
                Fail("high bound " + std::to_string(high) + " below low bound " + std::to_string(low));
            // The item count alone cannot bound a dimension: with [0, 2000000000] and [0, -1] it
            // is 0, yet UnpackItems would step through every row.
            if (high - low + 1 > kMaxWireDimension)
                Fail("more than " + std::to_string(kMaxWireDimension) + " elements in one dimension");
            bounds.push_back(ArrayBound{static_cast<int>(low), static_cast<int>(high)});
        }
        return bounds;
    }

    // Next gives integers from 0 up as Unsigned and negative ones as Signed, so both kinds are
    // looked at. The result fits an int, which the casts in ReadBounds rely on, and is returned in
    // 64 bits so that their differences cannot overflow.
    std::int64_t ReadBound(WireReader& reader)
    {
        const WireItem bound = reader.Next();
        if (bound.Type == WireItem::Kind::Unsigned && bound.Unsigned <= INT_MAX)
            return static_cast<std::int64_t>(bound.Unsigned);
        if (bound.Type == WireItem::Kind::Signed && bound.Signed >= INT_MIN)
            return bound.Signed;
        Fail("bound is not an integer in the range of int");
    }

    WireObjectMapper& m_mapper;
    // Refers to the caller's string, which has to live as long as the Unpacker.
    const std::string& m_where;
    WireRepeats* m_repeats;
    std::size_t m_objects = 0; // objects read so far
    std::size_t m_values = 0; // values read so far
    std::vector<Step> m_path;
};

} // namespace

// Appends to what the buffer holds. When packing throws half way, the bytes written until then
// stay there, so the caller must not send them.
void PackVariant(WireBuffer& buffer, const Variant& value, WireObjectMapper& mapper)
{
    Packer(buffer, mapper).Pack(value, 0);
}

// Expects bytes that CheckWireValue has walked: lists are allocated by their announced count, and
// a header of five bytes can announce four billion elements. Leaves the reader behind the value,
// so that further values can be read after it.
Variant ReadVariant(WireReader& reader, WireObjectMapper& mapper, const std::string& where)
{
    return Unpacker(mapper, where).Unpack(reader, 0);
}

Variant UnpackVariant(std::string_view bytes, WireObjectMapper& mapper, const std::string& where)
{
    WireReader check(bytes);
    // An array with bounds takes two containers for one level of values, the map and its items,
    // hence the doubled depth; Unpack counts the levels of values itself. No memory budget is set
    // here.
    CheckWireValue(check, 2 * kMaxWireDepth + 2, SIZE_MAX);
    if (!check.AtEnd())
        throw ERpcError("Malformed value at " + where + ": " + std::to_string(check.Remaining())
                        + " bytes after the value");
    // The first reader stands at the end by now, so building starts over with a new one.
    WireReader reader(bytes);
    return ReadVariant(reader, mapper, where);
}

} // namespace plat
