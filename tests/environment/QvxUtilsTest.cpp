/*
 * These tests pin down free functions that turn padded texts, separated fields, dates, durations
 * and decimals into one another. Most run a table of inputs through one function and name the
 * failing row in the message. Date functions share a kind number: 1 is year first, 2 month first,
 * 3 day first, and 4 and 5 count years from 1911. Bad input is answered with a value, not an
 * exception: 0 for a date, and an empty or fixed text elsewhere.
 */
#include "environment/QvxUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qvx {
namespace {

using plat::EncodeDate;
using plat::EncodeTime;

// The width is a minimum: longer text or numbers are never cut. Fields are numbered from 1, and an
// index of 0 or past the end gives the same empty text as an empty field, so CountFields is needed
// to tell them apart. It counts one more than the separators, except that empty text has no
// fields.
TEST(StringHelpers, PadLeftZeroPadAndFields)
{
    EXPECT_EQ(PadLeft("7", {2, '0'}), "07");
    EXPECT_EQ(PadLeft("7", {3}), "  7");
    EXPECT_EQ(PadLeft("123", {2, '0'}), "123");
    EXPECT_EQ(PadLeft("12", {}), "12");
    EXPECT_EQ(ZeroPad(4, 7), "0007");
    EXPECT_EQ(ZeroPad(2, 12345), "12345");
    EXPECT_EQ(ZeroPad(10, 4000000000LL), "4000000000");

    EXPECT_EQ(GetField("a;b;c", ";", 1), "a");
    EXPECT_EQ(GetField("a;b;c", ";", 3), "c");
    EXPECT_EQ(GetField("a;b;c", ";", 4), "");
    EXPECT_EQ(GetField("a;b;c", ";", 0), "");
    EXPECT_EQ(GetField("a::b::c", "::", 2), "b");
    EXPECT_EQ(GetField("a;;c", ";", 2), "");
    EXPECT_EQ(CountFields("a;b;c", ";"), 3);
    EXPECT_EQ(CountFields("", ";"), 0);
    EXPECT_EQ(CountFields(";", ";"), 2);
    EXPECT_EQ(CountFields("a::b", "::"), 2);
}

// The text is changed in place: it loses the head and the whole separator, so repeated calls walk
// through the fields. With no separator found, or an empty one given, everything moves to the head
// and the text is left empty.
TEST(StringHelpers, SplitFirstCutsAtTheFirstSeparator)
{
    std::string text = "2024//03//05";
    std::string head;
    SplitFirst(text, "//", head);
    EXPECT_EQ(head, "2024");
    EXPECT_EQ(text, "03//05");

    text = "alone";
    SplitFirst(text, ";", head);
    EXPECT_EQ(head, "alone");
    EXPECT_EQ(text, "");

    text = "x;y";
    SplitFirst(text, "", head);
    EXPECT_EQ(head, "x;y");
    EXPECT_EQ(text, "");

    EXPECT_EQ(VarIfThen(true, 1, "no"), plat::Variant(1));
    EXPECT_EQ(VarIfThen(false, 1, "no"), plat::Variant("no"));
}

TEST(DateText, EveryKindWritesItsOrder)
{
    // Year 2000 is 89 when counted from 1911, which shows the difference between kind 4 (89) and
    // kind 5 (089, padded to three digits).
    const plat::TDateTime newYear = EncodeDate(2000, 1, 1);
    struct Case {
        int kind;
        const char* date;
    } cases[] = {{1, "2000-01-01"}, {2, "01-01-2000"}, {3, "01-01-2000"}, {4, "89-01-01"}, {5, "089-01-01"},
                 {0, ""}, {6, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(DateToText(c.kind, "-", newYear), c.date) << "kind " << c.kind;
        // The value 0 stands for no date and is written as empty text for every kind.
        EXPECT_EQ(DateToText(c.kind, "-", 0), "") << "kind " << c.kind;
    }
    // On 1 January kinds 2 and 3 look the same; 5 March shows that kind 3 puts the day first.
    EXPECT_EQ(DateToText(3, "/", EncodeDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(DateToText(1, "", EncodeDate(2024, 3, 5)), "20240305");
    // Only the first character of the separator is written between the parts, and an empty
    // separator gives the compact form.
    EXPECT_EQ(DateToText(1, "-/", EncodeDate(2024, 3, 5)), "2024-03-05");
    EXPECT_EQ(DateToText(1, "/", std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(DateToText(1, "/", 1e12), "");
}

TEST(DateText, DateTimeCarriesMilliseconds)
{
    // A date is a whole number of days and a time a fraction of one, so adding them gives the
    // moment.
    const plat::TDateTime when = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 42);
    EXPECT_EQ(DateTimeToText(1, "/", when), "2024/03/05 14:07:09:042");
    EXPECT_EQ(DateTimeToText(2, "/", when), "03/05/2024 14:07:09:042");
    EXPECT_EQ(DateTimeToText(3, ".", when), "05.03.2024 14:07:09:042");
    EXPECT_EQ(DateTimeToText(4, "/", when), "113/03/05 14:07:09:042");
    EXPECT_EQ(DateTimeToText(5, "/", when), "113/03/05 14:07:09:042");
    // 1950 less 1911 is 39, padded to 039, and midnight is written out in full.
    EXPECT_EQ(DateTimeToText(5, "/", EncodeDate(1950, 1, 2)), "039/01/02 00:00:00:000");
    EXPECT_EQ(DateTimeToText(7, "/", when), "");
    EXPECT_EQ(DateTimeToText(1, "/", 0), "");
}

// A day past the end of its month rolls over: 2024/2/30 is one day beyond the 29th and gives 1
// March, and 2023/2/31 gives 3 March. A month outside 1 to 12 is refused, as is 9999/12/32, which
// would roll past the last year.
TEST(DateText, TextToDateReadsEditTexts)
{
    struct Case {
        const char* text;
        int kind;
        const char* sep;
        plat::TDateTime expected;
    } cases[] = {
        {"2024/3/5", 1, "/", EncodeDate(2024, 3, 5)},
        {" 2024 / 03 / 05 ", 1, "/", EncodeDate(2024, 3, 5)},
        {"2024/2/30", 1, "/", EncodeDate(2024, 3, 1)},
        {"2023/2/31", 1, "/", EncodeDate(2023, 3, 3)},
        {"2024/13/1", 1, "/", 0},
        {"2024/0/1", 1, "/", 0},
        {"3/5/2024", 2, "/", EncodeDate(2024, 3, 5)},
        {"5/3/2024", 3, "/", EncodeDate(2024, 3, 5)},
        {"113/3/5", 4, "/", EncodeDate(2024, 3, 5)},
        {"113/3/5", 5, "/", EncodeDate(2024, 3, 5)},
        {"2024--3--5", 1, "--", EncodeDate(2024, 3, 5)},
        {"2024/3/5", 0, "/", 0},
        {"2024/3/5", 6, "/", 0},
        {"", 1, "/", 0},
        {"   ", 1, "/", 0},
        {"2024/3", 1, "/", 0},
        {"2024/-3/5", 1, "/", 0},
        // A part that is no number gives no date, not a day 65535 days on.
        {"2024/3/x", 1, "/", 0},
        {"2024/x/5", 1, "/", 0},
        {"9999/12/32", 1, "/", 0},
        {"10000/1/1", 1, "/", 0},
        {"2024/3/99999999999", 1, "/", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToDate(c.text, c.kind, c.sep), c.expected) << c.text << " kind " << c.kind;
}

// The parts are only put in order and padded, so 2024/13/45 comes out as 20241345 for
// IsValidCompactDate to reject. Text that cannot be split into usable parts gives "0", and an
// unknown kind such as 9 is read as year first. With an empty separator the text is cut by
// position: 1130305 is year 113, month 03, day 05, and 113 plus 1911 is 2024.
TEST(DateText, TextToCompactDateLeavesCheckingToTheValidator)
{
    struct Case {
        const char* text;
        int kind;
        const char* sep;
        const char* expected;
    } cases[] = {
        {"3/5/2024", 2, "/", "20240305"},
        {"5/3/2024", 3, "/", "20240305"},
        {"2024/3/5", 1, "/", "20240305"},
        {"2024/13/45", 1, "/", "20241345"},
        {"113/3/5", 4, "/", "20240305"},
        {"113/3/5", 5, "/", "20240305"},
        {"2024/3/5", 9, "/", "20240305"},
        {"abc", 1, "/", "0"},
        {"", 1, "/", "0"},
        {"2024/0/5", 1, "/", "0"},
        {"20240305", 1, "", "20240305"},
        {"03052024", 2, "", "20240305"},
        {"05032024", 3, "", "20240305"},
        {"1130305", 5, "", "20240305"},
        {"890101", 4, "", "20000101"},
        {"2024", 1, "", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToCompactDate(c.text, c.kind, c.sep), c.expected) << c.text << " kind " << c.kind;
}

// Exactly eight digits are needed and nothing rolls over: 30 February gives 0 here, while
// TextToDate turns it into 1 March.
TEST(DateText, CompactTextsToValues)
{
    EXPECT_EQ(CompactTextToDate("20240305"), EncodeDate(2024, 3, 5));
    EXPECT_EQ(CompactTextToDate("20240230"), 0);
    EXPECT_EQ(CompactTextToDate("2024030"), 0);
    EXPECT_EQ(CompactTextToDate("202403050"), 0);
    EXPECT_EQ(CompactTextToDate("2024xx05"), 0);
    EXPECT_EQ(CompactTextToDate("00000305"), 0);

    // Eight zeros as the date mean a time alone, and the digits after them are hours, minutes,
    // seconds and milliseconds.
    EXPECT_DOUBLE_EQ(CompactTextToDateTime("00000000123456789"), EncodeTime(12, 34, 56, 789));
    EXPECT_DOUBLE_EQ(CompactTextToDateTime("20240305140709042"),
                     EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 42));
    EXPECT_DOUBLE_EQ(CompactTextToDateTime("20240305"), EncodeDate(2024, 3, 5));
    // One bad half spoils the whole value: neither the noon time here nor the good date in the
    // next check survives.
    EXPECT_EQ(CompactTextToDateTime("20240230120000000"), 0);
    EXPECT_EQ(CompactTextToDateTime("20240305250000000"), 0);
    EXPECT_EQ(CompactTextToDateTime(""), 0);
}

// Empty text counts as valid, so a caller that requires a date must check for that itself. Length
// alone is not enough: 2024+3+5 has eight characters but not eight digits. The earliest accepted
// date depends on QVX_LINE7; without it, 1 January 1753 passes and 1752 does not.
TEST(DateText, IsValidCompactDate)
{
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},
        {"99991231", true},
        {"20240229", true},
        {"20240230", false},
        {"20230229", false},
        {"2024035", false},
        {"2024+3+5", false},
        {"2024030512", false},
        {"abcdefgh", false},
#ifdef QVX_LINE7
        {"17521231", true},
        {"00010101", true},
#else
        {"17521231", false},
        {"17530101", true},
        {"00010101", false},
#endif
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidCompactDate(c.text), c.valid) << c.text;
}

TEST(Durations, SecondsToText)
{
    EXPECT_EQ(SecondsToDurationText(0), "0000:00:00");
    // 3723 is 1 hour (3600), 2 minutes (120) and 3 seconds.
    EXPECT_EQ(SecondsToDurationText(3723), "0001:02:03");
    EXPECT_EQ(SecondsToDurationText(-61), "-0000:01:01");
    EXPECT_EQ(SecondsToDurationText(36000000), "10000:00:00");
    // The smallest 64-bit value has no positive counterpart in the same type, so plain negation
    // before splitting it up would overflow.
    EXPECT_EQ(SecondsToDurationText(std::numeric_limits<std::int64_t>::min()), "-2562047788015215:30:08");
}

// A sign of 1 adds the second duration, -1 subtracts it, and any other sign is refused. Refusal
// gives a total of 0 with the text 000:00:00, whose three hour digits set it apart from a true
// zero, 0000:00:00. Trailing spaces are accepted and leading ones are not; hours need at least two
// digits. 2562047788015215:30:07 is exactly the largest 64-bit number of seconds, so one more
// second must be refused, not wrap round.
TEST(Durations, AddDurationTexts)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
        std::int64_t total;
        const char* text;
    } cases[] = {
        {"0001:00:00", "0000:30:00", -1, 1800, "0000:30:00"},
        {"0001:00:00", "0000:30:00", 1, 5400, "0001:30:00"},
        {"0000:30:00", "0001:00:00", -1, -1800, "-0000:30:00"},
        {"0001:00:00", "0001:00:00", -1, 0, "0000:00:00"},
        {"0001:00:00  ", "0000:00:01", 1, 3601, "0001:00:01"},
        {"0001:00:00", "0000:30:00", 0, 0, "000:00:00"},
        {"0001:00:00", "0000:30:00", 2, 0, "000:00:00"},
        {" 0001:00:00", "0000:30:00", 1, 0, "000:00:00"},
        {"01:00:00", "0000:30:00", 1, 3600 + 1800, "0001:30:00"},
        {"1:00:00", "0000:30:00", 1, 0, "000:00:00"},
        {"0001:00:0a", "0000:30:00", 1, 0, "000:00:00"},
        {"0001:00:00:00", "0000:30:00", 1, 0, "000:00:00"},
        {"00010000::", "0000:30:00", 1, 0, "000:00:00"},
        {"99999999999999999999:00:00", "0000:00:00", 1, 0, "000:00:00"},
        {"2562047788015215:30:07", "0000:00:01", 1, 0, "000:00:00"},
    };
    for (const auto& c : cases) {
        const plat::Variant result = AddDurationTexts(c.a, c.b, c.sign);
        // The result is an array holding the seconds at 0 and the text at 1; the assertion stops
        // the test before a shorter one is read.
        ASSERT_EQ(result.HighBound(1), 1);
        EXPECT_EQ(result.At(0).AsInteger(), c.total) << c.a << " " << c.b << " " << c.sign;
        EXPECT_EQ(result.At(1).AsString(), c.text) << c.a << " " << c.b << " " << c.sign;
    }
}

// 2.675 and 1.005 are stored slightly below their written values, so plain scaling and rounding
// could give 2.67 and 1.00; the expected results follow the decimal text. A negative number of
// decimals acts like 0, so 2.5 gives 3.
TEST(Numbers, RoundDecimalRoundsHalfAwayFromZero)
{
    struct Case {
        int decimals;
        double value;
        double expected;
    } cases[] = {
        {2, 2.675, 2.68}, {2, -2.675, -2.68}, {0, 0.5, 1},       {0, -0.5, -1},      {2, 1.005, 1.01},
        {3, 1.0, 1.0},    {0, 0, 0},          {-1, 2.5, 3},      {1, 0.05, 0.1},     {4, 123.45675, 123.4568},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundDecimal(c.decimals, c.value), c.expected) << c.value << " to " << c.decimals;
    // NaN is not equal even to itself, so it is tested with isnan.
    EXPECT_TRUE(std::isnan(RoundDecimal(2, std::numeric_limits<double>::quiet_NaN())));
    // 1e300 lies far outside any 64-bit integer, so rounding by way of one could not return it
    // unchanged.
    EXPECT_DOUBLE_EQ(RoundDecimal(2, 1e300), 1e300);
}

} // namespace
} // namespace qvx
