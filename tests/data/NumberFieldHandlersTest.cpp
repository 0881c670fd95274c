/*
 * Checks how durations and percentages travel between a stored number and the text a user sees or
 * types. Most cases call a handler directly on a field of the fixture's open record, so the
 * handler's own result is compared. The refusal test instead binds the handler to the field and
 * goes through SetText, because there the abort has to reach the caller with the old value intact.
 * Round trips feed the shown text back into the set-text handler.
 */
#include "data/NumberFieldHandlers.h"

#include "tests/data/FieldHandlerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx::test {
namespace {

using namespace plat;
using NumberHandlers = TNumberFieldHandlers;

using NumberFieldHandlersTest = FieldHandlerFixture;

TEST_F(NumberFieldHandlersTest, DurationsShowHoursMinutesAndSeconds)
{
    EXPECT_EQ(Shown<&NumberHandlers::SecondFldGetText>("SEC", 3725), "0001:02:05");
    EXPECT_EQ(Shown<&NumberHandlers::SecondFldGetText>("SEC", 0), "0000:00:00");
    // The sign goes in front of the whole text: 61 seconds are 0 hours, 1 minute and 1 second, and
    // an hour part of zero could not carry the minus itself.
    EXPECT_EQ(Shown<&NumberHandlers::SecondFldGetText>("SEC", -61), "-0000:01:01");
    // 36000000 / 3600 is 10000 hours, so the display widens past four digits, although the same
    // text is refused when typed.
    EXPECT_EQ(Shown<&NumberHandlers::SecondFldGetText>("SEC", 36000000), "10000:00:00");
    EXPECT_EQ(Shown<&NumberHandlers::SecondFldGetText>("SEC", Variant::Null()), "");
}

TEST_F(NumberFieldHandlersTest, TypedDurationsAreStoredAsSeconds)
{
    struct Case {
        const char* typed;
        std::int64_t seconds;
    };
    // A part that is blank or no number counts as zero: " 2 : x : 1" gives 2 * 3600 + 0 + 1 =
    // 7201. The largest entry is 9999 * 3600 + 59 * 60 + 59 = 35999999.
    for (const Case& c : {Case{"1:2:5", 3725}, Case{"0", 0}, Case{"    :  :  ", 0}, Case{"0001:02:05", 3725},
                          Case{"9999:59:59", 35999999}, Case{" 2 : x : 1", 7201}}) {
        SCOPED_TRACE(c.typed);
        F("SEC").Clear();
        handlers.SecondFldSetText(&F("SEC"), c.typed);
        EXPECT_EQ(F("SEC").AsInteger(), c.seconds);
    }
    EXPECT_TRUE(context.Messages.empty());
}

TEST_F(NumberFieldHandlersTest, ImpossibleDurationsAreRefused)
{
    F("SEC").SetAsInteger(100);
    F("SEC").OnSetText = TFieldSetTextEvent::Bind<&NumberHandlers::SecondFldSetText>(&handlers);
    // These break one limit each: minutes and seconds end at 59, hours at 9999, and neither hours
    // nor minutes may be negative.
    for (const char* typed : {"1:75:00", "1:00:60", "10000:00:00", "-1:00:00", "1:-5:00"}) {
        SCOPED_TRACE(typed);
        EXPECT_THROW(F("SEC").SetText(typed), EAbort);
        EXPECT_EQ(F("SEC").AsInteger(), 100);
    }
    EXPECT_EQ(context.Messages, std::vector<std::string>(5, "E100187"));
}

TEST_F(NumberFieldHandlersTest, DurationsRoundTrip)
{
    for (std::int64_t seconds : {0, 59, 3600, 3725, 35999999}) {
        const std::string shown = Shown<&NumberHandlers::SecondFldGetText>("SEC", seconds);
        handlers.SecondFldSetText(&F("SEC"), shown);
        EXPECT_EQ(F("SEC").AsInteger(), seconds) << shown;
    }
}

TEST_F(NumberFieldHandlersTest, PercentagesShowTwoDecimals)
{
    struct Case {
        double fraction;
        const char* shown;
    };
    for (const Case& c : {Case{0.125, "12.50%"}, Case{0, "0.00%"}, Case{1, "100.00%"}, Case{-0.5, "-50.00%"},
                          Case{0.0001, "0.01%"}})
        EXPECT_EQ(Shown<&NumberHandlers::PercentFieldGetText>("PCT", c.fraction), c.shown) << c.fraction;
    EXPECT_EQ(Shown<&NumberHandlers::PercentFieldGetText>("PCT", Variant::Null()), "");
}

TEST_F(NumberFieldHandlersTest, TypedPercentagesNeedAPoint)
{
    struct Case {
        const char* typed;
        double fraction;
    };
    for (const Case& c : {Case{" 12.50%", 0.125}, Case{"12%", 0}, Case{"  5.5 %", 0.055}, Case{"100.00%", 1},
                          Case{"-12.5%", -0.125}, Case{"abc", 0}, Case{"   .  %", 0}}) {
        SCOPED_TRACE(c.typed);
        // Seven is none of the expected results, so a zero afterwards proves the handler wrote it.
        // "12%" has no point and therefore stores 0, not 0.12.
        F("PCT").SetAsFloat(7);
        handlers.PercentFieldSetText(&F("PCT"), c.typed);
        EXPECT_DOUBLE_EQ(F("PCT").AsFloat(), c.fraction);
    }
    for (double fraction : {0.125, 0.5, 0.0001, 1.0}) {
        handlers.PercentFieldSetText(&F("PCT"), Shown<&NumberHandlers::PercentFieldGetText>("PCT", fraction));
        EXPECT_DOUBLE_EQ(F("PCT").AsFloat(), fraction);
    }
}

TEST_F(NumberFieldHandlersTest, MasksAndNumberFormats)
{
    EXPECT_EQ(handlers.PercentFieldEditMask(), "###.##%;1; ");
    EXPECT_EQ(handlers.SecondFieldEditMask(), "9999:99:99;1; ");

    struct Case {
        int decimals;
        std::string format;
    };
    // Zero decimals means up to seven optional digits; a positive count gives that many fixed
    // zeros, capped at 11, so 20 yields the same format as 11. A negative count leaves the
    // caller's string alone.
    for (const Case& c : {Case{0, "#,##0.#######"}, Case{1, "#,##0.0"}, Case{3, "#,##0.000"},
                          Case{11, "#,##0." + std::string(11, '0')}, Case{20, "#,##0." + std::string(11, '0')},
                          Case{-1, "kept"}}) {
        std::string format = "kept";
        NumberHandlers::NumberFieldDisplayFormat(c.decimals, format);
        EXPECT_EQ(format, c.format) << c.decimals;
    }
    std::string edit;
    NumberHandlers::NumberFieldEditFormat(edit);
    EXPECT_EQ(edit, "##0.#######");
}

} // namespace
} // namespace qvx::test
