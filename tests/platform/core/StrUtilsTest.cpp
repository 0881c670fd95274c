/*
 * Checks the text helpers: trimming, case changes that respect double-byte code pages, number
 * parsing and printing, and quoting. The code page decides whether a byte is a letter or the
 * second half of a character, so the same bytes give different results under different pages.
 * Parsers come in three forms that must agree: one returns a flag, one a default, and one throws.
 */
#include "platform/core/StrUtils.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(StrUtils, TrimDropsControlCharactersAndBlanks)
{
    EXPECT_EQ(Trim(" \t\r\n a b \x01"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a \r\n"), "  a");
    EXPECT_EQ(Trim("   "), "");
}

TEST(StrUtils, CaseTouchesAsciiOnly)
{
    // 0x81 0x61 is one GBK character whose trail byte is an 'a': it must not
    // become 0x81 0x41, another character. Big5 A5 5C keeps its backslash.
    EXPECT_EQ(UpperCase("\x81" "ab", CP_GB), "\x81" "aB");
    // A4 and the following A form one Big5 character, so just the Z changes.
    EXPECT_EQ(LowerCase("\xA4" "A" "Z", CP_BIG5), "\xA4" "Az");
    // With single bytes the a after 0x81 is a letter of its own and is raised too.
    EXPECT_EQ(UpperCase("\x81" "ab", CP_SINGLE_BYTE), "\x81" "AB");
    EXPECT_EQ(UpperCase("\xD6\xD0\xCE\xC4" "ab", CP_US), "\xD6\xD0\xCE\xC4" "AB");
    EXPECT_EQ(LowerCase("MiXeD", CP_GB), "mixed");
    EXPECT_FALSE(SameText("\x81" "a", "\x81" "A", CP_GB));
    EXPECT_TRUE(SameText("\x81" "a", "\x81" "A", CP_SINGLE_BYTE));
    EXPECT_TRUE(SameText("\xD6\xD0x", "\xD6\xD0X", CP_GB));
    EXPECT_TRUE(SameText("Pivotra", "PIVOTRA"));
    EXPECT_FALSE(SameText("Pivotra", "Pivotr"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    EXPECT_EQ(CompareText("", ""), 0);
    EXPECT_TRUE(StartsText("soft", "Software"));
    EXPECT_FALSE(StartsText("Softwares", "Software"));
}

TEST(StrUtils, IntegerParsing)
{
    // Hexadecimal text may fill all 32 bits, so $FFFFFFFF is -1, while decimal 2147483648 is out
    // of range. The lowest int is written as a subtraction because its positive literal doesn't
    // fit an int.
    struct Case {
        const char* Text;
        bool Valid;
        int Value;
    } cases[] = {
        {"0", true, 0},
        {" -17 ", true, -17},
        {"+5", true, 5},
        {"$ff", true, 255},
        {"0x10", true, 16},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1 2", false, 0},
        {"--1", false, 0},
        {"1.0", false, 0},
        {"$", false, 0},
        {"12abc", false, 0},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(TryStrToInt(c.Text, value), c.Valid) << c.Text;
        // The output is compared just after a success; its content after a failure isn't tested.
        if (c.Valid) {
            EXPECT_EQ(value, c.Value) << c.Text;
        }
        EXPECT_EQ(StrToIntDef(c.Text, -99), c.Valid ? c.Value : -99) << c.Text;
    }
    try {
        StrToInt("x");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'x' is not a valid integer value");
    }
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

TEST(StrUtils, FloatsUseAPointWhateverTheLocale)
{
    // Printing keeps 15 significant digits, so 0.1 + 0.2 gives 0.3. A 15-digit whole number is
    // written out, while 1e15 needs 16 digits and switches to an exponent.
    struct Case {
        double Value;
        const char* Text;
    } cases[] = {
        {1.5, "1.5"}, {0.1, "0.1"}, {100, "100"}, {-2.25, "-2.25"}, {0, "0"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E15"}, {1e20, "1E20"},
        {0.0001, "0.0001"}, {0.00001, "0.00001"}, {1.5e-7, "1.5E-7"}, {0.1 + 0.2, "0.3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToStr(c.Value), c.Text);
        // The comparison allows a few units in the last place, which 0.3 needs because 0.1 + 0.2
        // is the next double above it.
        EXPECT_DOUBLE_EQ(StrToFloat(c.Text), c.Value) << c.Text;
    }
    double v = 0;
    // A leading blank, a plus sign and a point without decimals are accepted.
    EXPECT_TRUE(TryStrToFloat(" +3.", v));
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(TryStrToFloat("1,5", v));
    // The C library's strtod would accept inf and nan, so they have to be refused separately.
    EXPECT_FALSE(TryStrToFloat("inf", v));
    EXPECT_FALSE(TryStrToFloat("nan", v));
    EXPECT_FALSE(TryStrToFloat("", v));
    EXPECT_THROW(StrToFloat("1e"), EConvertError);
}

TEST(StrUtils, QuotedStrDoublesQuotes)
{
    EXPECT_EQ(QuotedStr("a'b"), "'a''b'");
}
