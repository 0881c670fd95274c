/*
 * Tests how date and time fields are shown, typed, validated and masked. Shown, Typed and Accepts
 * take the handler as a template argument and run it on a named field, giving the display text,
 * the stored value or whether a value passes. context.Kind and context.Separator choose the
 * format, context.Day gives the current date, and context.Messages collects the codes of refused
 * values in order. Typing mostly just normalises the text; whether the result is a real date or
 * time is left to the Validate handlers.
 */
#include "data/DateFieldHandlers.h"

#include "platform/core/DateTime.h"
#include "tests/data/FieldHandlerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx::test {
namespace {

using namespace plat;
using DateHandlers = TDateFieldHandlers;
using Codes = std::vector<std::string>;

using DateFieldHandlersTest = FieldHandlerFixture;

// Typed parts are trimmed and padded to two digits, so "9:5" is stored as 0905. A part that is not
// a number counts as zero, as does a missing minute ("12" gives 1200). A text with only blanks
// around the colon clears the field.
TEST_F(DateFieldHandlersTest, TimeShowsAColonAndReadsHoursAndMinutes)
{
    EXPECT_EQ(Shown<&DateHandlers::TimeFieldGetText>("TM", "0930"), "09:30");
    EXPECT_EQ(Shown<&DateHandlers::TimeFieldGetText>("TM", ""), "");
    EXPECT_EQ(Shown<&DateHandlers::TimeFieldGetText>("TM", Variant::Null()), "");

    struct Case {
        const char* typed;
        const char* stored;
    };
    for (const Case& c : {Case{"9:5", "0905"}, Case{"  :  ", ""}, Case{"23:59", "2359"}, Case{" 7 : 3 ", "0703"},
                          Case{"ab:cd", "0000"}, Case{"12", "1200"}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Typed<&DateHandlers::TimeFieldSetText>("TM", c.typed), c.stored);
    }
}

// Hours end at 23 and minutes at 59, and a text that is too short is refused as well. Each refusal
// adds one message, four in all.
TEST_F(DateFieldHandlersTest, TimeRefusesHoursFrom24AndMinutesFrom60)
{
    for (const char* valid : {"0000", "2359", "1200"})
        EXPECT_TRUE(Accepts<&DateHandlers::TimeFieldValidate>("TM", valid)) << valid;
    for (const char* invalid : {"2400", "2460", "1260", "123"})
        EXPECT_FALSE(Accepts<&DateHandlers::TimeFieldValidate>("TM", invalid, "0800")) << invalid;
    EXPECT_EQ(context.Messages, Codes(4, "E100187"));

    // Signs and blanks are refused too, though a plain conversion to a number accepts " 9" or
    // "+9". These texts raise EConvertError instead of a message. The 0800 is the earlier value
    // passed to Accepts above, which each refusal leaves in place.
    F("TM").OnValidate = [this](TField* f) { handlers.TimeFieldValidate(f); };
    for (const char* notDigits : {"1a30", "-010", " 930", "+930"}) {
        EXPECT_THROW(F("TM").SetAsString(notDigits), EConvertError) << notDigits;
        EXPECT_EQ(F("TM").AsString(), "0800") << "the value before stays";
    }
}

// The check does nothing unless the data set is being edited and the field has a value, so only
// the middle call adds a message.
TEST_F(DateFieldHandlersTest, ValidationWaitsForEditingAndAValue)
{
    // No OnValidate handler is attached yet, so the bad hour can be stored first and checked by
    // hand afterwards.
    F("TM").SetAsString("2500");
    cds.Post();
    EXPECT_NO_THROW(handlers.TimeFieldValidate(&F("TM"))) << "browsing";
    cds.Edit();
    EXPECT_THROW(handlers.TimeFieldValidate(&F("TM")), EAbort);
    F("TM").SetAsString("");
    EXPECT_NO_THROW(handlers.TimeFieldValidate(&F("TM"))) << "no value";
    EXPECT_EQ(context.Messages, Codes{"E100187"});
}

// Unlike in the time handler, a text that is no number raises here instead of counting as zero.
// Days run from 1 to 31 whatever the month, and months from 1 to 12. A bad day gives E000005 and a
// bad month E100002.
TEST_F(DateFieldHandlersTest, DayAndMonthStoreTwoDigitsAndCheckTheirRange)
{
    EXPECT_EQ(Typed<&DateHandlers::DayFieldSetText>("DD", " 5 "), "05");
    EXPECT_EQ(Typed<&DateHandlers::DayFieldSetText>("DD", "  "), "");
    EXPECT_EQ(Typed<&DateHandlers::MonthFieldSetText>("MM", "12"), "12");
    EXPECT_THROW(Typed<&DateHandlers::MonthFieldSetText>("MM", "x"), EConvertError);

    EXPECT_TRUE(Accepts<&DateHandlers::DayFieldValidate>("DD", "01"));
    EXPECT_TRUE(Accepts<&DateHandlers::DayFieldValidate>("DD", "31"));
    EXPECT_FALSE(Accepts<&DateHandlers::DayFieldValidate>("DD", "32", "15"));
    EXPECT_FALSE(Accepts<&DateHandlers::DayFieldValidate>("DD", "00"));
    EXPECT_TRUE(Accepts<&DateHandlers::MonthFieldValidate>("MM", "12"));
    EXPECT_FALSE(Accepts<&DateHandlers::MonthFieldValidate>("MM", "13", "07"));
    EXPECT_FALSE(Accepts<&DateHandlers::MonthFieldValidate>("MM", "00"));
    EXPECT_EQ(context.Messages, (Codes{"E000005", "E000005", "E100002", "E100002"}));
}

// Dates shown and typed by every kind; the output takes the separator's
// first character, the input splits at the whole separator.
struct DateCase {
    int kind;
    const char* separator;
    const char* shown; // of 31 January 2005
    const char* typed; // reads as 31 January 2005
};

// Kind 1 puts the year first, 2 the month and 3 the day. Kinds 4 and 5 count years from 1911, so
// 2005 is 94, and kind 5 pads it to three digits, 094. When typed, padding and blanks around the
// parts make no difference.
const DateCase kDateCases[] = {
    {1, "/", "2005/01/31", "2005/1/31"},   {2, "/", "01/31/2005", "1/31/2005"},
    {3, "/", "31/01/2005", "31/1/2005"},   {4, "/", "94/01/31", "94/1/31"},
    {5, "/", "094/01/31", "094/01/31"},    {1, "-", "2005-01-31", " 2005 - 01 - 31 "},
    {1, "--", "2005-01-31", "2005--01--31"}, {3, "..", "31.01.2005", "31..1..2005"},
    {5, "--", "094-01-31", "94--1--31"},
};

// DT holds eight digits as text and DV a date value; both must show and read alike.
TEST_F(DateFieldHandlersTest, DatesByKindAndSeparator)
{
    for (const DateCase& c : kDateCases) {
        SCOPED_TRACE(std::to_string(c.kind) + " '" + c.separator + "' " + c.typed);
        context.Kind = c.kind;
        context.Separator = c.separator;
        EXPECT_EQ(Shown<&DateHandlers::DateFieldGetText>("DT", "20050131"), c.shown);
        EXPECT_EQ(Shown<&DateHandlers::DateFieldGetText>("DV", Variant::FromDate(EncodeDate(2005, 1, 31))), c.shown);
        EXPECT_EQ(Typed<&DateHandlers::DateFieldSetText>("DT", c.typed), "20050131");
        // The result for DV is read back as a date below, so the comparison does not depend on a
        // text format.
        Typed<&DateHandlers::DateFieldSetText>("DV", c.typed);
        EXPECT_EQ(F("DV").AsDateTime(), EncodeDate(2005, 1, 31));
    }
}

// Stored texts that are too short, no digits or no calendar date show as empty, and so does an
// unknown kind such as 9.
TEST_F(DateFieldHandlersTest, NoDateShowsAndStoresNothing)
{
    for (const char* stored : {"", "2005013", "20051301", "20050230", "abcdefgh"})
        EXPECT_EQ(Shown<&DateHandlers::DateFieldGetText>("DT", stored), "") << stored;
    EXPECT_EQ(Shown<&DateHandlers::DateFieldGetText>("DV", Variant::Null()), "");
    context.Kind = 9;
    EXPECT_EQ(Shown<&DateHandlers::DateFieldGetText>("DT", "20050131"), "");
    context.Kind = 1;

    EXPECT_EQ(Typed<&DateHandlers::DateFieldSetText>("DT", ""), "");
    EXPECT_EQ(Typed<&DateHandlers::DateFieldSetText>("DT", "    /  /  "), "");
    EXPECT_EQ(Typed<&DateHandlers::DateFieldSetText>("DT", "abc"), "");
    // A text field can hold an impossible date, so it is stored as typed and DateFieldValidate has
    // to refuse it. A date value cannot hold month 13 or 0, so the DV field below becomes null
    // instead.
    EXPECT_EQ(Typed<&DateHandlers::DateFieldSetText>("DT", "2024/13/45"), "20241345") << "checked by the validation";
    for (const char* typed : {"", "2024/13/1", "2024/0/1", "abc"}) {
        // Starting from a real date proves that the handler clears the field and does not merely
        // leave it empty.
        F("DV").SetAsDateTime(EncodeDate(2000, 1, 1));
        handlers.DateFieldSetText(&F("DV"), typed);
        EXPECT_TRUE(F("DV").IsNull()) << typed;
    }
    // A day past the end of the month is counted on: February 2024 has 29 days, so the 30th is 1
    // March.
    handlers.DateFieldSetText(&F("DV"), "2024/2/30");
    EXPECT_EQ(F("DV").AsDateTime(), EncodeDate(2024, 3, 1)) << "the day runs on into March";
}

// The first two values are the ends of the range. 29 February passes in 2024 and fails in 2023;
// month 13, day 0 and a seven-digit text fail too.
TEST_F(DateFieldHandlersTest, OnlyRealCalendarDatesAreValid)
{
    for (const char* valid : {"17530101", "99991231", "20240229", "20050131"})
        EXPECT_TRUE(Accepts<&DateHandlers::DateFieldValidate>("DT", valid)) << valid;
    for (const char* invalid : {"20230229", "20241301", "20240100", "2024013"})
        EXPECT_FALSE(Accepts<&DateHandlers::DateFieldValidate>("DT", invalid, "20050131")) << invalid;
    EXPECT_EQ(context.Messages, Codes(4, "E000005"));
}

// 31 December 1752 is the last day before the limit. The limit also holds for date values, where
// the refusal raises EAbort and the old date stays.
TEST_F(DateFieldHandlersTest, DatesBefore1753AreValidOnlyInThe7Line)
{
#ifndef QVX_LINE7
    const bool valid = false;
#else
    const bool valid = true;
#endif
    EXPECT_EQ(Accepts<&DateHandlers::DateFieldValidate>("DT", "17521231", "20050131"), valid);
    F("DV").OnValidate = [this](TField* f) { handlers.DateFieldValidate(f); };
    F("DV").SetAsDateTime(EncodeDate(2005, 1, 31));
    if (valid) {
        EXPECT_NO_THROW(F("DV").SetAsDateTime(EncodeDate(1700, 6, 1)));
    } else {
        EXPECT_THROW(F("DV").SetAsDateTime(EncodeDate(1700, 6, 1)), EAbort);
        EXPECT_EQ(F("DV").AsDateTime(), EncodeDate(2005, 1, 31)) << "a refused date value is not stored";
        // One message comes from the text field and one from the date value.
        EXPECT_EQ(context.Messages, Codes(2, "E000005"));
    }
}

// Only kind 3 puts the day first. Here the whole separator is shown, "31--01", while full dates
// show just its first character.
TEST_F(DateFieldHandlersTest, MonthDaysFollowTheKind)
{
    struct Case {
        int kind;
        const char* separator;
        const char* shown; // of 0131
        const char* typed;
        const char* empty;
    };
    for (const Case& c : {Case{1, "/", "01/31", "1/31", "  /  "}, Case{2, "/", "01/31", "01/31", "  /  "},
                          Case{3, "/", "31/01", "31/1", "  /  "}, Case{5, "-", "01-31", " 1 - 31", "  -  "},
                          Case{3, "--", "31--01", "31--01", "  --  "}}) {
        SCOPED_TRACE(c.shown);
        context.Kind = c.kind;
        context.Separator = c.separator;
        EXPECT_EQ(Shown<&DateHandlers::MDFieldGetText>("MD", "0131"), c.shown);
        EXPECT_EQ(Shown<&DateHandlers::MDFieldGetText>("MD", ""), "");
        EXPECT_EQ(Typed<&DateHandlers::MDFieldSetText>("MD", c.typed), "0131");
        EXPECT_EQ(Typed<&DateHandlers::MDFieldSetText>("MD", c.empty), "");
    }
    // Kind 3 and "--" are still set from the last case. Parts that are no numbers count as zero,
    // and 0000 is left for the validation to refuse.
    EXPECT_EQ(Typed<&DateHandlers::MDFieldSetText>("MD", "x--y"), "0000");
}

// A month and day carry no year, so the check borrows the year of context.Day: 0229 passes in 2024
// and fails in 2023.
TEST_F(DateFieldHandlersTest, February29IsAMonthDayOnlyInALeapYear)
{
    context.Day = EncodeDate(2024, 6, 1);
    EXPECT_TRUE(Accepts<&DateHandlers::MDFieldValidate>("MD", "0229"));
    EXPECT_TRUE(Accepts<&DateHandlers::MDFieldValidate>("MD", "1231"));
    context.Day = EncodeDate(2023, 6, 1);
    EXPECT_FALSE(Accepts<&DateHandlers::MDFieldValidate>("MD", "0229", "0228"));
    EXPECT_FALSE(Accepts<&DateHandlers::MDFieldValidate>("MD", "1301"));
    EXPECT_FALSE(Accepts<&DateHandlers::MDFieldValidate>("MD", "0132"));
    EXPECT_EQ(context.Messages, Codes(3, "E000005"));
}

// The separator is again shown whole, and the typed text is split at it.
TEST_F(DateFieldHandlersTest, YearMonthsByKind)
{
    struct Case {
        int kind;
        const char* separator;
        const char* shown; // of 200501
        const char* typed;
    };
    for (const Case& c : {Case{1, "/", "2005/01", "2005/1"}, Case{2, "/", "01/2005", "1/2005"},
                          Case{3, "-", "01-2005", " 01 - 2005 "}, Case{4, "/", "94/01", "94/1"},
                          Case{5, "/", "094/01", "094/01"}, Case{1, "--", "2005--01", "2005--01"}}) {
        SCOPED_TRACE(c.shown);
        context.Kind = c.kind;
        context.Separator = c.separator;
        EXPECT_EQ(Shown<&DateHandlers::YMFieldGetText>("YM", "200501"), c.shown);
        EXPECT_EQ(Typed<&DateHandlers::YMFieldSetText>("YM", c.typed), "200501");
    }
    context.Kind = 4;
    context.Separator = "/";
    // For kind 4, 2012 less 1911 is 101 and takes three digits, while 1915 gives 4 without a
    // leading zero.
    EXPECT_EQ(Shown<&DateHandlers::YMFieldGetText>("YM", "201212"), "101/12") << "nothing is cut";
    EXPECT_EQ(Shown<&DateHandlers::YMFieldGetText>("YM", "191503"), "4/03");
}

// Showing and typing treat year zero differently: a stored 000001 shows as 0000/01, but a typed
// "0/1" stores nothing.
TEST_F(DateFieldHandlersTest, YearMonthsWithoutAYearOrMonthAreEmpty)
{
    for (const char* stored : {"", "  ", "2005", "000001"}) {
        // The std::string makes this compare contents; two char pointers would compare addresses.
        const char* expected = std::string(stored) == "000001" ? "0000/01" : "";
        EXPECT_EQ(Shown<&DateHandlers::YMFieldGetText>("YM", stored), expected) << stored;
    }
    context.Kind = 0;
    EXPECT_EQ(Shown<&DateHandlers::YMFieldGetText>("YM", "200501"), "");
    EXPECT_EQ(Typed<&DateHandlers::YMFieldSetText>("YM", "2005/01"), "");
    context.Kind = 1;
    for (const char* typed : {"", "   ", "0/1", "2005/0", "2005", "ab/cd", "-5/1"})
        EXPECT_EQ(Typed<&DateHandlers::YMFieldSetText>("YM", typed), "") << typed;
    // The year is padded to four digits, not completed to a century, so 5 is the year 0005.
    EXPECT_EQ(Typed<&DateHandlers::YMFieldSetText>("YM", "5/1"), "000501");
}

// The year is checked before the month and the first failure ends the check, so 175200 gives just
// the year message E200820. The text 2005, which has no month, gets that message too; where only
// the month is checked it gets E100002.
TEST_F(DateFieldHandlersTest, YearMonthRefusesTheYearFirstThenTheMonth)
{
    EXPECT_TRUE(Accepts<&DateHandlers::YMFieldValidate>("YM", "175301"));
    EXPECT_TRUE(Accepts<&DateHandlers::YMFieldValidate>("YM", "999912"));
#ifndef QVX_LINE7
    EXPECT_FALSE(Accepts<&DateHandlers::YMFieldValidate>("YM", "175212", "200501"));
    EXPECT_FALSE(Accepts<&DateHandlers::YMFieldValidate>("YM", "200513", "200501"));
    EXPECT_FALSE(Accepts<&DateHandlers::YMFieldValidate>("YM", "2005"));
    EXPECT_FALSE(Accepts<&DateHandlers::YMFieldValidate>("YM", "175200"));
    EXPECT_EQ(context.Messages, (Codes{"E200820", "E100002", "E200820", "E200820"}));
#else
    EXPECT_TRUE(Accepts<&DateHandlers::YMFieldValidate>("YM", "175212")) << "the 7.x line checks only the month";
    EXPECT_FALSE(Accepts<&DateHandlers::YMFieldValidate>("YM", "200513", "200501"));
    EXPECT_FALSE(Accepts<&DateHandlers::YMFieldValidate>("YM", "2005"));
    EXPECT_EQ(context.Messages, (Codes{"E100002", "E100002"}));
#endif
}

// Each text has the full six characters, so it fails on its content and not on its length. The
// conversion raises before a message is given.
TEST_F(DateFieldHandlersTest, YearMonthsOfOtherCharactersThanDigitsFailToConvert)
{
    F("YM").OnValidate = [this](TField* f) { handlers.YMFieldValidate(f); };
    for (const char* notDigits : {"2005-1", "20051a"})
        EXPECT_THROW(F("YM").SetAsString(notDigits), EConvertError) << notDigits;
#ifndef QVX_LINE7
    // Here the bad character is in the year part, "20a5" and "-205", which matters only where the
    // year is checked.
    for (const char* notDigits : {"20a501", "-20501"})
        EXPECT_THROW(F("YM").SetAsString(notDigits), EConvertError) << notDigits;
#endif
    EXPECT_TRUE(context.Messages.empty());
}

// A stored year needs four digits to be shown: "0000" is, "0" is not. Kind 5 pads to three digits
// (1915 as 004), kind 4 does not pad.
TEST_F(DateFieldHandlersTest, YearsByKind)
{
    struct Case {
        int kind;
        const char* stored;
        const char* shown;
    };
    for (const Case& c : {Case{1, "2012", "2012"}, Case{3, "0980", "0980"}, Case{4, "2012", "101"},
                          Case{4, "1915", "4"}, Case{5, "1915", "004"}, Case{5, "2012", "101"}, Case{4, "", ""},
                          Case{1, "0000", "0000"}, Case{1, "0", ""}, Case{0, "2012", ""}, Case{1, "abcd", ""}}) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.stored);
        context.Kind = c.kind;
        EXPECT_EQ(Shown<&DateHandlers::YearFieldGetText>("YR", c.stored), c.shown);
    }
    struct Typing {
        int kind;
        const char* typed;
        const char* stored;
    };
    // Kinds 4 and 5 add 1911 to what was typed, 94 giving 2005. An empty or unreadable text counts
    // as zero and so stores 1911, or 0000 for the kinds that count from zero.
    for (const Typing& t : {Typing{1, "2005", "2005"}, Typing{2, " 5", "0005"}, Typing{3, "", "0000"},
                            Typing{4, "94", "2005"}, Typing{5, "094", "2005"}, Typing{4, "", "1911"},
                            Typing{5, "x", "1911"}, Typing{0, "2005", ""}}) {
        SCOPED_TRACE(std::to_string(t.kind) + " " + t.typed);
        context.Kind = t.kind;
        EXPECT_EQ(Typed<&DateHandlers::YearFieldSetText>("YR", t.typed), t.stored);
    }
}

// The date part follows kind and separator as in the date handler, so 2024 is 113 for kind 5 and
// "--" shows as a single dash. The time part keeps its colons and pads the milliseconds, 42 to
// 042. One bad part, such as month 13 or hour 25, empties the whole text.
TEST_F(DateFieldHandlersTest, DateTimesShowMilliseconds)
{
    const TDateTime value = ComposeDateTime(EncodeDate(2024, 3, 5), EncodeTime(14, 7, 9, 42));
    context.Kind = 1;
    EXPECT_EQ(Shown<&DateHandlers::DateTimeFieldGetText>("DTT", "20240305140709042"), "2024/03/05 14:07:09:042");
    EXPECT_EQ(Shown<&DateHandlers::DateTimeFieldGetText>("DTV", Variant::FromDate(value)), "2024/03/05 14:07:09:042");
    context.Kind = 5;
    EXPECT_EQ(Shown<&DateHandlers::DateTimeFieldGetText>("DTT", "20240305140709042"), "113/03/05 14:07:09:042");
    context.Kind = 2;
    context.Separator = "--";
    EXPECT_EQ(Shown<&DateHandlers::DateTimeFieldGetText>("DTV", Variant::FromDate(value)), "03-05-2024 14:07:09:042");
    for (const char* stored : {"", "20241305140709042", "20240305250000000"})
        EXPECT_EQ(Shown<&DateHandlers::DateTimeFieldGetText>("DTT", stored), "") << stored;
    EXPECT_EQ(Shown<&DateHandlers::DateTimeFieldGetText>("DTV", Variant::Null()), "");
}

// In these masks a 9 is an optional digit, the 1 keeps the literal characters in the text, and the
// last blank stands for an unfilled position. An untouched field therefore sends texts like "  /
// ", which the SetText handlers must read as empty. The year takes four digits for kinds 1 to 3,
// two for kind 4 and three for kind 5; the separator is used whole.
TEST_F(DateFieldHandlersTest, MasksFollowTheKindAndSeparator)
{
    struct Case {
        int kind;
        const char* separator;
        const char* date;
        const char* yearMonth;
        const char* year;
    };
    // Kind 0 adds no year digits, so its masks begin with the separator and the year mask is
    // empty.
    for (const Case& c : {Case{1, "/", "9999/99/99;1; ", "9999/99;1; ", "9999;1; "},
                          Case{2, "/", "99/99/9999;1; ", "99/9999;1; ", "9999;1; "},
                          Case{3, "-", "99-99-9999;1; ", "99-9999;1; ", "9999;1; "},
                          Case{4, "/", "99/99/99;1; ", "99/99;1; ", "99;1; "},
                          Case{5, "--", "999--99--99;1; ", "999--99;1; ", "999;1; "},
                          Case{0, "/", "/99/99;1; ", "/99;1; ", ";1; "}}) {
        SCOPED_TRACE(c.date);
        context.Kind = c.kind;
        context.Separator = c.separator;
        EXPECT_EQ(handlers.DateFieldEditMask(), c.date);
        EXPECT_EQ(handlers.YMFieldEditMask(), c.yearMonth);
        EXPECT_EQ(handlers.YearFieldEditMask(), c.year);
        // The month and day mask has the same form for each kind, as both parts have two digits in
        // either order.
        EXPECT_EQ(handlers.MDFieldEditMask(), std::string("99") + c.separator + "99;1; ");
    }
    EXPECT_EQ(handlers.TimeFieldEditMask(), "99:99;1; ");
    EXPECT_EQ(handlers.DayFieldEditMask(), "99;1; ");
    EXPECT_EQ(handlers.MonthFieldEditMask(), "99;1; ");
}

} // namespace
} // namespace qvx::test
