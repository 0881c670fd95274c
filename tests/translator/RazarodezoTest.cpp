#include "translator/Razarodezo.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Iconv(const std::string& text, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    std::string out(text.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    char* o = out.data();
    size_t inLeft = text.size();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        throw std::runtime_error("test text not convertible");
    out.resize(out.size() - outLeft);
    return out;
}

std::string GB(const std::string& utf8) { return Iconv(utf8, "CP936", "UTF-8"); }
std::string Big5(const std::string& utf8) { return Iconv(utf8, "CP950", "UTF-8"); }

std::string Call(RazarodezoConvertFn convert, const std::string& input)
{
    size_t length = 0;
    if (convert(input.data(), input.size(), nullptr, &length) == RAZARODEZO_FAILED)
        throw std::runtime_error("conversion failed");
    std::string out(length, '\0');
    EXPECT_EQ(convert(input.data(), input.size(), out.data(), &length), RAZARODEZO_OK);
    out.resize(length);
    return out;
}

struct Case {
    const char* Name;
    std::string Input;
    std::string Expected;
};

class GBToBig5Cases : public testing::TestWithParam<Case> {};
class Big5ToGBCases : public testing::TestWithParam<Case> {};

TEST_P(GBToBig5Cases, Converts)
{
    EXPECT_EQ(Call(GBtoBIG5, GetParam().Input), GetParam().Expected);
}

TEST_P(Big5ToGBCases, Converts)
{
    EXPECT_EQ(Call(BIG5toGB, GetParam().Input), GetParam().Expected);
}

std::string CaseName(const testing::TestParamInfo<Case>& info) { return info.param.Name; }

// A double-byte character without a form in the target becomes that code
// page's "？"; a high byte that starts no character becomes "?"; ASCII,
// line breaks and zero bytes pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Translator, GBToBig5Cases,
    testing::Values(Case{"Empty", "", ""}, Case{"Ascii", "Line 1\r\nLine 2\t~", "Line 1\r\nLine 2\t~"},
                    Case{"Characters", GB("汉字，软件"), Big5("漢字，軟件")},
                    Case{"PhraseContext", GB("头发很干，发展"), Big5("頭髮很乾，發展")},
                    Case{"TaiwanVariants", GB("着里"), Big5("著裡")},
                    Case{"MultiLine", GB("简体\r\n中文"), Big5("簡體\r\n中文")},
                    Case{"EuroSign", "\x80", "\xA3\xE1"},
                    Case{"NoBig5Form", GB("Б字"), "\xA1\x48" + Big5("字")},
                    Case{"UnknownPair", "\xAA\xA1", "\xA1\x48"},
                    Case{"LoneLeadAtEnd", "ab\xB0", "ab?"},
                    Case{"LeadBefore7F", "\xB0\x7F" "a", "?\x7F" "a"},
                    Case{"LeadBeforeNewline", "\xB0\n", "?\n"},
                    Case{"ByteFF", "\xFF" "A", "?A"},
                    Case{"ZeroBytes", std::string("\0", 1) + GB("汉") + std::string("\0", 1),
                         std::string("\0", 1) + Big5("漢") + std::string("\0", 1)}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Translator, Big5ToGBCases,
    testing::Values(Case{"Empty", "", ""}, Case{"Ascii", "a=b\r\n", "a=b\r\n"},
                    Case{"Characters", Big5("漢字，軟體"), GB("汉字，软体")},
                    Case{"TaiwanVariants", Big5("裡面"), GB("里面")},
                    Case{"EuroSign", "\xA3\xE1", "\x80"},
                    Case{"NoGBForm", Big5("╴字"), "\xA3\xBF" + GB("字")},
                    // The simplified form of 訏 is outside GBK; GBK has 訏 itself.
                    Case{"SimplifiedOutsideGBKeepsTheCharacter", Big5("訏字"), GB("訏字")},
                    Case{"Byte80IsNoCharacter", "\x80" "a", "?a"},
                    Case{"LeadBeforeNonTrail", "\xA4\x80", "??"},
                    Case{"UnknownPair", "\xFE\xFE", "\xA3\xBF"},
                    Case{"LoneLeadAtEnd", "x\xA4", "x?"}),
    CaseName);

TEST(TranslatorBuffer, ReportsTheSizeItNeedsAndWritesNothingBeyondTheCapacity)
{
    const std::string input = GB("汉字汉字");
    std::string out(3, '#');
    size_t length = out.size();
    EXPECT_EQ(GBtoBIG5(input.data(), input.size(), out.data(), &length), RAZARODEZO_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(out, "###");

    out.assign(8, '#');
    EXPECT_EQ(GBtoBIG5(input.data(), input.size(), out.data(), &length), RAZARODEZO_OK);
    EXPECT_EQ(out, Big5("漢字漢字"));
}

TEST(TranslatorBuffer, RefusesMissingArguments)
{
    char out[8];
    EXPECT_EQ(GBtoBIG5("a", 1, out, nullptr), RAZARODEZO_FAILED);
    size_t length = sizeof out;
    EXPECT_EQ(BIG5toGB(nullptr, 1, out, &length), RAZARODEZO_FAILED);
    EXPECT_GT(length, 0u);
    length = 0;
    EXPECT_EQ(BIG5toGB(nullptr, 0, nullptr, &length), RAZARODEZO_OK);
    EXPECT_EQ(length, 0u);
}

std::string Repeat(const std::string& unit, std::size_t times)
{
    std::string text;
    text.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

// A long text is converted in pieces; wherever the pieces are cut, the
// result is what each unit gives on its own, so no character or phrase was
// split. Units of 9 and 10 bytes put a phrase across the round piece sizes
// unless the cut avoids it. In a line without any break, trail bytes in the
// ASCII range ("@" in GB 81 40, Big5 A4 40) must not be taken for the
// punctuation a long line is cut after; those units of 8 bytes meet the
// last resort cut at a unit's start.
TEST(TranslatorLongTexts, PiecesJoinAsEachUnitConverts)
{
    const struct {
        const char* Name;
        RazarodezoConvertFn Convert;
        std::string Unit;
        std::size_t Times;
    } cases[] = {
        {"GBLines", GBtoBIG5, GB("发展头发") + "\r\n", 10000},
        {"GBOneLineWithBlanks", GBtoBIG5, GB("软件头发") + " ", 10000},
        {"GBOneLineWithoutBreaks", GBtoBIG5, "\x81\x40" + GB("头发，"), 40000},
        {"Big5OneLineWithoutBreaks", BIG5toGB, "\xA4\x40" + Big5("頭髮，"), 40000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Call(c.Convert, Repeat(c.Unit, c.Times)), Repeat(Call(c.Convert, c.Unit), c.Times));
    }
}

TEST(TranslatorThreads, ConcurrentCallsGiveTheSameResult)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += GB("发展软件的头发，") + "line\r\n";
    const std::string expected = Call(GBtoBIG5, text);
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int& count : mismatches)
        threads.emplace_back([&text, &expected, &count] {
            for (int k = 0; k < 20; ++k)
                count += Call(GBtoBIG5, text) != expected;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

} // namespace
