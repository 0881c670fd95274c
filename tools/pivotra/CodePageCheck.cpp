#include "tools/pivotra/CodePageCheck.h"

#include "platform/core/CodePage.h"

namespace pivotra {

namespace {

bool InRange(unsigned char c, unsigned char low, unsigned char high)
{
    return c >= low && c <= high;
}

bool TrailByte(unsigned char c, int codePage)
{
    if (codePage == plat::CP_BIG5)
        return InRange(c, 0x40, 0x7E) || InRange(c, 0xA1, 0xFE);
    return InRange(c, 0x40, 0xFE) && c != 0x7F;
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
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80)
            continue;
        if (!InRange(c, 0x81, 0xFE) || at + 1 >= text.size()
            || !TrailByte(static_cast<unsigned char>(text[at + 1]), codePage))
            return "not " + Name(codePage) + " at byte " + std::to_string(at + 1);
        ++at;
    }
    return {};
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
