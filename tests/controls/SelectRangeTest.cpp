/*
 * Runs tables of inputs through IsRangeReversed and ParseRangeDate, one test for each row. The
 * small builders take and return a TRangeRule by value, so they nest inside a row without sharing
 * state. The two tables fit together: the second fixes the numbers that dates are read as, year
 * first as in 20040501 and 0 for text that is no date, and the date rows of the first agree with
 * that order.
 */
#include "controls/SelectRange.h"

#include <gtest/gtest.h>

#include <string>

namespace qvx {
namespace {

struct RangeCase {
    const char* Name;
    TRangeRule Rule;
    std::string From;
    std::string To;
    bool Reversed;
};

TRangeRule Rule(TValueType type, TDateType dateType = TDateType::dt_NoneCare)
{
    TRangeRule rule;
    rule.ValueType = type;
    rule.DateType = dateType;
    return rule;
}

TRangeRule WithDiscard(TRangeRule rule, std::string discard)
{
    rule.Discard = std::move(discard);
    rule.UseDiscard = true;
    return rule;
}

TRangeRule WithBlank(TRangeRule rule, std::string blank)
{
    rule.BlankMaskText = std::move(blank);
    return rule;
}

// With AutoChangeDateSite off, 1993/05/01 to 1993/04/30 is answered as not reversed.
TRangeRule WithoutAutoChange(TRangeRule rule)
{
    rule.AutoChangeDateSite = false;
    return rule;
}

class RangeOrderTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeOrderTest, DecidesWhetherTheRangeIsReversed)
{
    const RangeCase& c = GetParam();
    EXPECT_EQ(IsRangeReversed(c.Rule, c.From, c.To), c.Reversed) << c.Name;
}

using enum TValueType;
using enum TDateType;

// Several rows are chosen so that plain text order would give the other answer: "20" sorts before
// "3" as text but is the larger number, and 31/12/1992 sorts after 01/01/1993 as text but is the
// earlier day. Dropping the fractions of 1.5 and 1.05 would leave two equal values, so true needs
// the full number.
INSTANTIATE_TEST_SUITE_P(
    ValueTypes, RangeOrderTest,
    ::testing::Values(
        RangeCase{"text", Rule(vt_String), "b", "a", true}, RangeCase{"text in order", Rule(vt_String), "a", "b", false},
        RangeCase{"by character code", Rule(vt_String), "B", "a", false},
        RangeCase{"discarded from", WithDiscard(Rule(vt_String), "*"), "*", "a", false},
        RangeCase{"discard unused", Rule(vt_String), "z", "*", true},
        RangeCase{"blank mask", WithBlank(Rule(vt_String), "  /  "), "  /  ", "01/01", false},
        RangeCase{"time", Rule(vt_Time), "12:00", "09:30", true},
        RangeCase{"numbers", Rule(vt_Number), "20", "3", true},
        RangeCase{"numbers in order", Rule(vt_Number), "3", "20", false},
        RangeCase{"no number counts as 0", Rule(vt_Number), "5", "abc", true},
        RangeCase{"ROC dates, month only", Rule(vt_Date, dt_YYYMMDD), "93/05", "93/04/30", true},
        RangeCase{"unreadable to date", Rule(vt_Date, dt_YYYYMMDD), "1993/05/01", "1993/13/01", true},
        RangeCase{"dates in order", Rule(vt_Date, dt_DDMMYYYY), "31/12/1992", "01/01/1993", false},
        RangeCase{"dates as text", Rule(vt_Date), "1993/05/01", "1993/04/30", true},
        RangeCase{"no automatic order", WithoutAutoChange(Rule(vt_Date, dt_YYYYMMDD)), "1993/05/01", "1993/04/30", false},
        RangeCase{"discarded date", WithDiscard(Rule(vt_Date, dt_YYYYMMDD), "1993/05/01"), "1993/05/01", "1900/01/01", false},
        RangeCase{"decimals", Rule(vt_Float), "10.5", "9.75", true},
        RangeCase{"decimals keep their fraction", Rule(vt_Float), "1.5", "1.05", true},
        RangeCase{"decimals in order", Rule(vt_Float), "1.05", "1.5", false},
        RangeCase{"other masks", Rule(vt_OtherMask), "z", "a", false}));

struct DateCase {
    const char* Text;
    TDateType Type;
    int Date;
};

class RangeDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(RangeDateTest, ReadsTheDateByItsType)
{
    EXPECT_EQ(ParseRangeDate(GetParam().Text, GetParam().Type, "/", "  /  /  "), GetParam().Date) << GetParam().Text;
}

// For dt_YYYMMDD and dt_YYMMDD the year counts from 1911: 93 gives 2004, and a missing day becomes
// 1, so 93/05 is 20040501. The same sum decides leap days: 82 gives 1993, without a 29 February,
// while 89 gives 2000, which has one.
INSTANTIATE_TEST_SUITE_P(
    DateTypes, RangeDateTest,
    ::testing::Values(DateCase{"93/05", dt_YYYMMDD, 20040501}, DateCase{"93/04/30", dt_YYYMMDD, 20040430},
                      DateCase{"1993/05/31", dt_YYYYMMDD, 19930531}, DateCase{" 1993 / 5 / 3 ", dt_YYYYMMDD, 19930503},
                      DateCase{"05/1993", dt_MMDDYYYY, 19930501}, DateCase{"12/24/1993", dt_MMDDYYYY, 19931224},
                      DateCase{"05/1993", dt_DDMMYYYY, 19930501}, DateCase{"24/12/1993", dt_DDMMYYYY, 19931224},
                      DateCase{"82/02/29", dt_YYMMDD, 0}, DateCase{"89/02/29", dt_YYMMDD, 20000229},
                      DateCase{"1993/02/30", dt_YYYYMMDD, 0}, DateCase{"1993/05/01/02", dt_YYYYMMDD, 0},
                      DateCase{"19930501", dt_YYYYMMDD, 0}, DateCase{"1993/x/01", dt_YYYYMMDD, 0},
                      DateCase{"", dt_YYYYMMDD, 0}, DateCase{"  /  /  ", dt_YYYYMMDD, 0}));

} // namespace
} // namespace qvx
