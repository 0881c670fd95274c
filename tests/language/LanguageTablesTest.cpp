/*
 * Checks the tables that convert text between GB and Big5: how a byte pair becomes a table
 * position, how the "Language" file fills the tables, and how text is converted with them. A pair
 * is looked up by position first; if its entry is unmapped or lies past the end of the table, it
 * is recoded through the code pages instead. Most tables here are small and made by LanguageText,
 * so both ways occur in one test. The error tests also fix what the tables hold after a failed
 * load.
 */
#include "language/LanguageTables.h"

#include "platform/core/Exception.h"
#include "tests/platform/core/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

namespace {

using qvx::Big5Index;
using qvx::GBIndex;
using qvx::TLanguageTables;

// A pair of bytes with its expected table position; -1 stands for a pair that has none.
struct IndexCase {
    unsigned char Lead;
    unsigned char Trail;
    int Index;
};

TEST(LanguageIndexes, GBRegionsInTheirOrder)
{
    // The regions lie one after another. Leads 81 to A0 have 191 second bytes each, 40 to FE with
    // 7F counted, so 8178 + 32 * 191 = 14290 is where the rows from AA with second bytes 40 to A0
    // begin. The rows A8 and A9 of that kind come last and end at 22728.
    const IndexCase cases[] = {
        {0xA1, 0xA1, 0},     {0xA9, 0xFE, 845},    {0xA8, 0xA1, 658},    {0xB0, 0xA1, 1410},
        {0xF7, 0xFE, 8177},  {0x81, 0x40, 8178},   {0x81, 0x7F, 8241},   {0xA0, 0xFE, 14289},
        {0xAA, 0x40, 14290}, {0xFE, 0xA0, 22534},  {0xA8, 0x40, 22535},  {0xA9, 0xA0, 22728},
        {0xAA, 0xA1, -1},    {0xAF, 0xFE, -1},     {0xA1, 0x40, -1},     {0xF8, 0xA1, -1},
        {0xFF, 0xA1, -1},    {0x80, 0x40, -1},     {0x81, 0x3F, -1},     {0xA1, 0xFF, -1},
    };
    for (const IndexCase& c : cases)
        EXPECT_EQ(GBIndex(c.Lead, c.Trail), c.Index) << std::hex << int(c.Lead) << ' ' << int(c.Trail);
}

TEST(LanguageIndexes, Big5TrailRangesAndNegativeLeads)
{
    // Each lead has 157 positions: 63 for second bytes 40 to 7E, then 94 for A1 to FE. A3E1 is
    // thus 2 * 157 + 63 + 64 = 441. Lead FF still gets a position, 94 * 157 = 14758, while leads
    // below A1 get none.
    const IndexCase cases[] = {
        {0xA1, 0x40, 0},   {0xA1, 0x7E, 62},      {0xA1, 0xA1, 63}, {0xA1, 0xFE, 156}, {0xA3, 0xE1, 441},
        {0xFE, 0xFE, 14757}, {0xFF, 0x40, 14758}, {0xA4, 0x7F, -1}, {0xA4, 0x80, -1},  {0xA4, 0xA0, -1},
        {0xA0, 0xFE, -1},  {0x80, 0x40, -1},
    };
    for (const IndexCase& c : cases)
        EXPECT_EQ(Big5Index(c.Lead, c.Trail), c.Index) << std::hex << int(c.Lead) << ' ' << int(c.Trail);
}

// A "Language" file with the given number of Big5 and GB entries, all
// unmapped ("0000") but for the codes given by position.
std::string LanguageText(int big5Count, const std::map<int, std::string>& big5, int gbCount,
                         const std::map<int, std::string>& gb)
{
    std::string text = "[BIG5]\n";
    // The number in the key is only for the reader of the file; the loader goes by the order of
    // the lines.
    for (int n = 0; n < big5Count; ++n)
        text += "BIG5_" + std::to_string(n) + "= " + (big5.count(n) ? big5.at(n) : "0000") + "\n";
    text += "\n[GB]\n";
    for (int n = 0; n < gbCount; ++n)
        text += "GB_" + std::to_string(n) + "= " + (gb.count(n) ? gb.at(n) : "0000") + "\n";
    return text;
}

class LanguageConversion : public testing::Test {
protected:
    void SetUp() override
    {
        // GB B0A1 (index 1410) and Big5 A440 (index 471) are mapped; the Big5
        // table reaches past A3E1 (index 441) and ends before A4E5 (602).
        // Entries whose second byte is 00, or that read FFFF, are taken as they are too.
        m_tables.LoadFromText(LanguageText(600,
                                           {{471, "B0A1"}, {441, "B0A2"}, {537, "2020"}, {486, "20A1"}, {472, "B000"},
                                            {473, "FFFF"}},
                                           1500, {{1410, "A440"}, {0, "0000"}, {1, "20A1"}, {1411, "A400"}, {1412, "FFFF"}}),
                              "Language");
    }

    TLanguageTables m_tables;
};

struct ConversionCase {
    const char* Name;
    std::string Input;
    std::string Expected;
};

TEST_F(LanguageConversion, GBToBig5)
{
    // The table is cut at 1500 entries, so D6D0 at index 5029 can only be converted through the
    // code pages. The byte 80 is a character of its own and becomes a pair, which makes the text
    // longer. A lead is kept as it is when no valid second byte follows, and the byte after it is
    // then read afresh.
    const ConversionCase cases[] = {
        {"empty", "", ""},
        {"ascii", "Save\r\n OK", "Save\r\n OK"},
        {"mapped pair", "a\xB0\xA1z", "a\xA4\x40z"},
        {"euro byte", "\x80", "\xA3\xE1"},
        {"lone lead at the end", "ab\xB0", "ab\xB0"},
        {"lead before 7F stays, 7F on its own", "\xB0\x7F\xB0\xA1", "\xB0\x7F\xA4\x40"},
        {"unmapped entry recodes", "\xA1\xA1", "\xA1\x40"},          // 　 ideographic space
        {"entry 20A1 is taken as it is", "\xA1\xA2", "\x20\xA1"},
        {"entry A400 is taken as it is", "\xB0\xA2", std::string("\xA4\0", 2)},
        {"entry FFFF is taken as it is", "<\xB0\xA3>", "<\xFF\xFF>"},
        {"beyond the table recodes", "\xD6\xD0", "\xA4\xA4"},          // 中
        {"no Big5 form gives ?", "\xA7\xA2", "?"},                     // Б
        {"undecodable pair is kept", "\xFF\x41\xA1\n", "\xFF\x41\xA1\n"},
        {"reserved rows recode", "\xAA\xA1", "\xAA\xA1"},
    };
    for (const ConversionCase& c : cases)
        EXPECT_EQ(m_tables.GBTextToBig5(c.Input), c.Expected) << c.Name;
}

TEST_F(LanguageConversion, Big5ToGB)
{
    // A3E1 gives the byte 80 although its entry says B0A2, so the rule for the euro comes before
    // the table. A4E5 has index 602 and lies past the 600 entries. Besides 0000, the entry 2020
    // also counts as unmapped, but 20A1 does not.
    const ConversionCase cases[] = {
        {"empty", "", ""},
        {"ascii", "x=1;\t", "x=1;\t"},
        {"mapped pair", "\xA4\x40", "\xB0\xA1"},
        {"A3E1 is the euro byte, whatever its entry", "\xA3\xE1", "\x80"},
        {"unmapped entries 0000 and 2020 recode", "\xA4\xA4\xA4\x4E", "\xD6\xD0\xB5\xF3"},
        {"entry 20A1 is taken as it is", "\xA4\x4F", "\x20\xA1"},
        {"entry B000 is taken as it is", "\xA4\x41", std::string("\xB0\0", 2)},
        {"entry FFFF is taken as it is", "\xA4\x42!", "\xFF\xFF!"},
        {"beyond the table recodes", "\xA4\xE5", "\xCE\xC4"},           // 文
        {"lone lead at the end", "a\xA4", "a\xA4"},
        {"lead before a non-trail byte", "\xA4\x80" "a", "\xA4\x80" "a"},
        {"80 starts a pair", "\x80\x40", "\x80\x40"},
        {"no GB form gives ?", "\xA1\x5A", "?"},                         // ╴
    };
    for (const ConversionCase& c : cases)
        EXPECT_EQ(m_tables.Big5TextToGB(c.Input), c.Expected) << c.Name;
}

// 7F is a byte of its own in both code pages and no pair's second byte, and
// a text's last byte meets no partner: a text between runs of 7F converts
// as it does alone, wherever it lies in a longer one and in both ways of
// reading it (a byte at a time near the end, eight at a time before).
TEST_F(LanguageConversion, AnyTextConvertsAloneAsBetweenRunsOf7F)
{
    // The fixed seed gives the same texts in each run, so a failing round can be repeated by its
    // number.
    std::mt19937 random(936);
    for (int round = 0; round < 2000; ++round) {
        std::string text(1 + random() % 80, '\0');
        for (char& c : text)
            c = static_cast<char>(random() % 256);
        // The run in front shifts the text to different offsets, and the one behind moves it away
        // from the end. A lead at the end of the text meets 7F there, which is no second byte, so
        // it stays alone just as it does at the real end.
        const std::string before(random() % 140, '\x7F');
        const std::string after(random() % 140, '\x7F');
        const std::string padded = before + text + after;
        ASSERT_EQ(m_tables.GBTextToBig5(padded), before + m_tables.GBTextToBig5(text) + after) << "round " << round;
        ASSERT_EQ(m_tables.Big5TextToGB(padded), before + m_tables.Big5TextToGB(text) + after) << "round " << round;
    }
}

TEST(LanguageConversionShortTables, EuroPairRecodesBelowIndex442)
{
    TLanguageTables tables;
    // With 441 entries the last index is 440, so A3E1 at 441 lies just outside and is recoded.
    // With 442 entries it has an entry, B0A1, which must be passed over. Both ways give the byte
    // 80.
    tables.LoadFromText(LanguageText(441, {}, 0, {}), "Language");
    EXPECT_EQ(tables.Big5TextToGB("\xA3\xE1"), "\x80");  // through UTF-16 too
    tables.LoadFromText(LanguageText(442, {{441, "B0A1"}}, 0, {}), "Language");
    EXPECT_EQ(tables.Big5TextToGB("\xA3\xE1"), "\x80");
}

// Bytes below 0x3F are never part of a converted character, so in any text
// they must come out in the same order: nothing is dropped or split.
TEST(LanguageConversionArbitraryBytes, KeepEveryByteTheRulesKeep)
{
    TLanguageTables tables;
    tables.LoadFromText(LanguageText(600, {{470, "B0A1"}}, 2000, {{1410, "A440"}}), "Language");
    std::mt19937 random(27);
    // 3F itself is not kept, because a character without a counterpart turns into "?" and would
    // add bytes the input never had.
    auto low = [](const std::string& text) {
        std::string kept;
        for (char c : text)
            if (static_cast<unsigned char>(c) < 0x3F)
                kept += c;
        return kept;
    };
    for (int round = 0; round < 300; ++round) {
        std::string text(1 + random() % 64, '\0');
        // About a third of the bytes are below 40 and the rest from 80 up, so whole pairs, broken
        // pairs and lone leads all turn up often.
        for (char& c : text)
            c = static_cast<char>(random() % 3 == 0 ? random() % 0x40 : 0x80 + random() % 0x80);
        const std::string big5 = tables.GBTextToBig5(text);
        const std::string gb = tables.Big5TextToGB(text);
        ASSERT_EQ(low(big5), low(text)) << "GB->Big5 round " << round;
        ASSERT_EQ(low(gb), low(text)) << "Big5->GB round " << round;
        ASSERT_LE(gb.size(), text.size());
        // A single byte 80 becomes the pair A3E1, so the text can grow to twice its length in this
        // direction. In the other direction it never grows.
        ASSERT_LE(big5.size(), text.size() * 2);
    }
}

TEST(LanguageFileOrder, PositionsDecideNotPrefixes)
{
    TLanguageTables tables;
    // There is one BIG5 line and one GB line, so each table gets one entry. The first value then
    // goes to the Big5 table, although its key begins with GB.
    tables.LoadFromText("GBB0A1= 1111\nBIG5A440= 2222\n", "Language");
    EXPECT_EQ(tables.Big5Table(), std::vector<std::uint16_t>{0x1111});
    EXPECT_EQ(tables.GBTable(), std::vector<std::uint16_t>{0x2222});
}

TEST(LanguageFileOrder, LineOfNeitherKindShiftsThePositions)
{
    TLanguageTables tables;
    // The indented BIG5 line and the BIG line are not counted, which leaves one Big5 and two GB
    // positions. They are still read in turn, so 2222 and 3333 fill the GB table, and 4444 and
    // 5555 find no place.
    tables.LoadFromText("BIG5= 1111\n BIG5= 2222\nGB= 3333\nBIG= 4444\nGB= 5555\n", "Language");
    EXPECT_EQ(tables.Big5Table(), std::vector<std::uint16_t>{0x1111});
    EXPECT_EQ(tables.GBTable(), (std::vector<std::uint16_t>{0x2222, 0x3333}));
}

TEST(LanguageFileOrder, HeadersAndBlankLinesAreSkippedAndValuesReadAsTheRulesSay)
{
    TLanguageTables tables;
    // The value is the text between the first and the second "=". Its first character is skipped,
    // whatever it is, and the next four are read as hexadecimal digits. A lone carriage return
    // ends a line too. The last literal is split because the escape \x01 would otherwise take in
    // the digits after it.
    tables.LoadFromText("[Language]\r\n\r\n \t \r\n[BIG5 = 1234]\rBIG5 x=XA1A1\r\nBIG5=-0009=ZZZZ\n"
                        "BIG5= 00FFtrailing\nGB name = 1234=\nGB=\x01" "ABCD",
                        "Language");
    EXPECT_EQ(tables.Big5Table(), (std::vector<std::uint16_t>{0xA1A1, 0x0009, 0x00FF}));
    EXPECT_EQ(tables.GBTable(), (std::vector<std::uint16_t>{0x1234, 0xABCD}));
}

TEST(LanguageFileErrors, BadValueKeepsEarlierEntriesAndNamesFileLineAndToken)
{
    struct BadCase {
        const char* Line;
        // The quoted token is the part that could not be read: the first wrong digit, the whole
        // value when it is too short, or the whole line when it has no "=". Lower-case digits are
        // refused.
        const char* Token;
    } cases[] = {{"BIG5= a1a1", "'a'"}, {"BIG5= A1", "' A1'"}, {"BIG5 A1A1", "'BIG5 A1A1'"},
                 {"BIG5= A1G1", "'G'"}, {"BIG5==A1A1", "''"}};
    for (const BadCase& c : cases) {
        TLanguageTables tables;
        const std::string text = std::string("[BIG5]\nBIG5= A1A1\n") + c.Line + "\nBIG5= A2A2\nGB= B0B0\n";
        try {
            tables.LoadFromText(text, "/inst/Language");
            ADD_FAILURE() << c.Line << " was accepted";
        } catch (const plat::EConvertError& error) {
            EXPECT_NE(error.Message().find("/inst/Language"), std::string::npos) << error.Message();
            EXPECT_NE(error.Message().find("line 3"), std::string::npos) << error.Message();
            EXPECT_NE(error.Message().find(c.Token), std::string::npos) << error.Message();
            // The tables get their full size before any value is read, so after an error the
            // entries not reached are 0, which counts as unmapped.
            EXPECT_EQ(tables.Big5Table(), (std::vector<std::uint16_t>{0xA1A1, 0, 0}));
            EXPECT_EQ(tables.GBTable(), std::vector<std::uint16_t>{0});
        }
    }
}

TEST(LanguageFileErrors, TruncatedFileFailsAtItsLastEntry)
{
    TLanguageTables tables;
    const std::string whole = LanguageText(3, {{0, "A1A1"}, {1, "A2A2"}, {2, "A3A3"}}, 2, {{0, "B0B0"}, {1, "B1B1"}});
    // Four characters fewer takes away "1B1" and the line end. The cut line still counts as an
    // entry, so the GB table has two positions and the second stays 0.
    const std::string cut = whole.substr(0, whole.size() - 4);  // "GB_1= B" remains
    EXPECT_THROW(tables.LoadFromText(cut, "Language"), plat::EConvertError);
    EXPECT_EQ(tables.Big5Table(), (std::vector<std::uint16_t>{0xA1A1, 0xA2A2, 0xA3A3}));
    EXPECT_EQ(tables.GBTable(), (std::vector<std::uint16_t>{0xB0B0, 0}));
}

TEST(LanguageFileErrors, MissingFileIsAnInputOutputErrorAndKeepsTheTables)
{
    TLanguageTables tables;
    tables.LoadFromText("BIG5= A1A1\n", "Language");
    const auto missing = std::filesystem::temp_directory_path() / "qvx-no-such-dir" / "Language";
    EXPECT_THROW(tables.LoadFromFile(missing.string()), plat::EInOutError);
    // A file that cannot be opened leaves the loaded tables alone, unlike a bad value, which
    // leaves them partly filled.
    EXPECT_EQ(tables.Big5Table(), std::vector<std::uint16_t>{0xA1A1});
}

TEST(LanguageFileErrors, ReadsAFileFromDisk)
{
    const ScratchFolder folder;
    const std::string path = folder.Write("Language", LanguageText(1, {{0, "B0A1"}}, 1, {{0, "A140"}}));
    TLanguageTables tables;
    tables.LoadFromFile(path);
    EXPECT_EQ(tables.Big5Table(), std::vector<std::uint16_t>{0xB0A1});
    // GB A1A1 has position 0, the only entry of this table, and it holds A140.
    EXPECT_EQ(tables.GBTextToBig5("\xA1\xA1"), "\xA1\x40");
}

} // namespace
