#include "tools/pivotra/CodePageCheck.h"

#include "platform/core/ByteWords.h"
#include "platform/core/CodePage.h"

#include <algorithm>
#include <cstdint>

namespace pivotra {

namespace {

bool InRange(unsigned char c, unsigned char low, unsigned char high)
{
    return c >= low && c <= high;
}

// Bit j tells whether in[j] is 80 or above, for the next 64 bytes of the
// `left` there are, or all of them at the end.
std::uint64_t HighBytes(const unsigned char* in, std::size_t left)
{
    if (left >= 64)
        return plat::bytewords::GatherBlock(in, [](const unsigned char* at) { return plat::bytewords::Word(at); });
    std::uint64_t highs = 0;
    for (std::size_t j = 0; j < left; ++j)
        highs |= std::uint64_t(in[j] >= 0x80) << j;
    return highs;
}

// A byte below 0x80 stands alone and any other leads a pair: the first
// that does not, from a character's start at `at`. A byte past the end is
// 0, which is no trail.
template <bool (*IsTrail)(unsigned char)>
bool Misplaced(const unsigned char* bytes, std::size_t n, std::size_t at, bool lead)
{
    const unsigned char c = bytes[at];
    const unsigned char next = at + 1 < n ? bytes[at + 1] : 0;
    return lead & !((c <= 0xFE) & (c != 0x80) & IsTrail(next));
}

template <bool (*IsTrail)(unsigned char)>
std::size_t FirstMisplacedFrom(const unsigned char* bytes, std::size_t n, std::size_t at)
{
    for (; at < n; at += bytes[at] >= 0x80 ? 2 : 1)
        if (Misplaced<IsTrail>(bytes, n, at, bytes[at] >= 0x80))
            return at;
    return n;
}

// Text mixes single bytes and pairs at random, so the walk tells them apart
// without a branch, from bits found for 64 bytes at a time: the next
// position waits for no byte. Only a block with a byte out of place is
// walked again, to say where.
template <bool (*IsTrail)(unsigned char)>
std::size_t FirstMisplaced(std::string_view text)
{
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t at = 0; at < n;) {
        const std::size_t block = at;
        const std::uint64_t highs = HighBytes(bytes + block, n - block);
        const std::size_t end = std::min(n, block + 64);
        bool misplaced = false;
        while (at < end) {
            const bool lead = highs >> (at - block) & 1;
            misplaced |= Misplaced<IsTrail>(bytes, n, at, lead);
            at += 1 + std::size_t(lead);
        }
        if (misplaced) [[unlikely]]
            return FirstMisplacedFrom<IsTrail>(bytes, n, block);
    }
    return n;
}

bool IsGBTrail(unsigned char c)
{
    return (c >= 0x40) & (c <= 0xFE) & (c != 0x7F);
}

bool IsBig5Trail(unsigned char c)
{
    return ((c >= 0x40) & (c <= 0x7E)) | ((c >= 0xA1) & (c <= 0xFE));
}

// The length of the UTF-8 sequence at `at`, or 0 when none starts there.
std::size_t Utf8Length(std::string_view text, std::size_t at)
{
    const auto c = static_cast<unsigned char>(text[at]);
    const std::size_t length = c < 0x80 ? 1 : InRange(c, 0xC2, 0xDF) ? 2 : InRange(c, 0xE0, 0xEF) ? 3
                             : InRange(c, 0xF0, 0xF4)                ? 4
                                                                     : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!InRange(static_cast<unsigned char>(text[at + i]), 0x80, 0xBF))
            return 0;
    return length;
}

std::string Name(int codePage)
{
    return codePage == plat::CP_BIG5 ? "Big5 text (code page 950)" : "GB text (code page 936)";
}

} // namespace

std::string Utf8Problem(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8Length(text, at);
        if (length == 0)
            return "not UTF-8 at byte " + std::to_string(at + 1);
        at += length;
    }
    return {};
}

std::string CodePageProblem(std::string_view text, int codePage)
{
    const std::size_t at = codePage == plat::CP_BIG5 ? FirstMisplaced<IsBig5Trail>(text) : FirstMisplaced<IsGBTrail>(text);
    if (at == text.size())
        return {};
    return "not " + Name(codePage) + " at byte " + std::to_string(at + 1);
}

bool LooksLikeUtf8(std::string_view text)
{
    bool wide = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8Length(text, at);
        if (length == 0)
            return false;
        wide = wide || length >= 3;
        at += length;
    }
    return wide;
}

} // namespace pivotra
