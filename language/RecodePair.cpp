/*
 * Recodes one double-byte character through UTF-16 and remembers the outcome in two tables of
 * 65536 slots, one for each direction, indexed by the two bytes. The first request for a pair
 * packs bytes and length into one 32-bit word; later requests only unpack it.
 */
#include "language/RecodePair.h"

#include "platform/core/CodePage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace qvx {

namespace {

// One remembered result: bit 31 set once known, bits 16..17 the length,
// bits 0..15 the bytes. Racing writers store the same value.
using PairCache = std::array<std::atomic<std::uint32_t>, 0x10000>;

constexpr std::uint32_t Known = 0x80000000u;

std::uint32_t Recode(int fromCodePage, int toCodePage, unsigned char lead, unsigned char trail)
{
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    const std::u16string unicode = plat::ToUtf16(std::string_view(pair, 2), fromCodePage);
    std::string bytes;
    // A result of several units, or a single one below 0x80, does not count as a decoded
    // character.
    if (unicode.size() == 1 && unicode[0] >= 0x80)
        bytes = plat::FromUtf16(std::u16string_view(unicode.data(), 1), toCodePage);
    else
        bytes.assign(pair, 2);
    // The packing below reads bytes[0] and has room for two bytes, so other lengths must not get
    // past here.
    if (bytes.empty() || bytes.size() > 2)
        bytes = "?";
    // The first byte goes into the low half: A4 40 is packed as 0x800240A4.
    std::uint32_t packed = Known | std::uint32_t(bytes.size()) << 16 | static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 2)
        packed |= std::uint32_t(static_cast<unsigned char>(bytes[1])) << 8;
    return packed;
}

} // namespace

int RecodePair(TRecodeDirection direction, unsigned char lead, unsigned char trail, char* out)
{
    static PairCache gbToBig5{};
    static PairCache big5ToGB{};
    const bool fromGB = direction == TRecodeDirection::GBToBig5;
    std::atomic<std::uint32_t>& slot = (fromGB ? gbToBig5 : big5ToGB)[lead << 8 | trail];
    std::uint32_t packed = slot.load(std::memory_order_relaxed);
    if (!(packed & Known)) {
        packed = fromGB ? Recode(plat::CP_GB, plat::CP_BIG5, lead, trail)
                        : Recode(plat::CP_BIG5, plat::CP_GB, lead, trail);
        // Relaxed order is enough, because the slot itself holds the whole result.
        slot.store(packed, std::memory_order_relaxed);
    }
    const int length = int(packed >> 16 & 3);
    out[0] = static_cast<char>(packed & 0xFF);
    if (length == 2)
        out[1] = static_cast<char>(packed >> 8 & 0xFF);
    return length;
}

} // namespace qvx
