/*
 * Checks the conversions between calendar dates, clock times and TDateTime, a number whose whole
 * part counts days from 1899-12-30 and whose fraction is the time of day. Most values are built
 * with EncodeDate, EncodeTime and ComposeDateTime, then decoded, formatted or parsed back.
 * Formatting and parsing depend on shared settings, so the tests that use patterns or text call
 * ResetFormatSettings first.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace plat;

TEST(DateTime, EncodeKnownDays)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
    EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeDate(10000, 1, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    // The Try form reports a bad date by its result instead of throwing. 2000 is a leap year
    // because 400 divides it; 1900 and 2100 are not.
    TDateTime d = 0;
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, d));
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, d));
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_FALSE(IsLeapYear(1900));
}

TEST(DateTime, RoundTripsAcrossTheRange)
{
    const int dates[][3] = {{1, 1, 1}, {1752, 9, 14}, {1899, 12, 29}, {1899, 12, 30}, {1899, 12, 31},
                            {1900, 2, 28}, {1900, 3, 1}, {2000, 2, 29}, {2038, 1, 19}, {9999, 12, 31}};
    for (const auto& date : dates) {
        for (const auto& time : {std::array<int, 4> {0, 0, 0, 0}, {14, 7, 9, 42}, {23, 59, 59, 999}}) {
            // Dates before day 0 need ComposeDateTime: a plain sum would move the time of day
            // toward zero and land on the wrong day.
            const TDateTime value = ComposeDateTime(EncodeDate(date[0], date[1], date[2]),
                                                    EncodeTime(time[0], time[1], time[2], time[3]));
            int y, m, d, h, n, s, z;
            DecodeDateTime(value, y, m, d, h, n, s, z);
            // The comparison goes down to the millisecond, so 23:59:59.999 must not round up into
            // the next day.
            EXPECT_EQ((std::array<int, 7> {y, m, d, h, n, s, z}),
                      (std::array<int, 7> {date[0], date[1], date[2], time[0], time[1], time[2], time[3]}))
                << value;
        }
    }
}

TEST(DateTime, NegativeDaysCountBackwardsWithAForwardFraction)
{
    // The date is day -1 and 06:00 is 0.25. A plain sum would give -0.75, but the fraction is
    // taken away from zero: -1 - 0.25 = -1.25.
    const TDateTime value = ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0));
    EXPECT_DOUBLE_EQ(value, -1.25);
    int y, m, d, h, n, s, z;
    // The whole part -1 is the 29th, and 0.75 of 24 hours is 18:00.
    DecodeDateTime(-1.75, y, m, d, h, n, s, z);
    EXPECT_EQ(d, 29);
    EXPECT_EQ(h, 18);
    // Sunday counts as 1, so Saturday is 7. For -1.5 the fraction is dropped, leaving day -1, a
    // Friday.
    EXPECT_EQ(DayOfWeek(0), 7);   // Saturday
    EXPECT_EQ(DayOfWeek(-1.5), 6); // Friday
}

TEST(DateTime, RoundingCarriesIntoTheNextDay)
{
    int y, m, d, h, n, s, z;
    // The time is less than a microsecond short of midnight, so rounding to milliseconds fills the
    // day and must carry through day, month and year.
    DecodeDateTime(EncodeDate(2020, 12, 31) + 0.99999999999, y, m, d, h, n, s, z);
    EXPECT_EQ((std::array<int, 5> {y, m, d, h, z}), (std::array<int, 5> {2021, 1, 1, 0, 0}));
    EXPECT_THROW(DecodeDate(1e12, y, m, d), EConvertError);
    EXPECT_THROW(DecodeDate(std::nan(""), y, m, d), EConvertError);
}

TEST(DateTime, FormatPatterns)
{
    ResetFormatSettings();
    const TDateTime value = ComposeDateTime(EncodeDate(2024, 3, 5), EncodeTime(14, 7, 9, 42));
    // The letters mm mean the month in yyyymmdd but minutes after hh, so hh:mm gives 14:07. Quoted
    // parts are copied without being read as a pattern.
    struct Case {
        const char* Pattern;
        const char* Text;
    } cases[] = {
        {"yyyymmdd", "20240305"},
        {"yy/m/d", "24/3/5"},
        {"yyyymmddhhnnsszzz", "20240305140709042"},
        {"hh:mm", "14:07"},
        {"h:n:s.z", "14:7:9.42"},
        {"ddddd", "2024/03/05"},
        {"tt", "14:07:09"},
        {"c", "2024/03/05 14:07:09"},
        {"ddd mmm", "Tue Mar"},
        {"dddd, mmmm", "Tuesday, March"},
        {"'yyyy' \"mm\" yyyy", "yyyy mm 2024"},
        {"hhnn", "1407"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(c.Pattern, value), c.Text) << c.Pattern;
    // At midnight the time is left out, so day 0 prints as a date alone.
    EXPECT_EQ(DateTimeToStr(EncodeDate(1899, 12, 30)), "1899/12/30");
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", -1.25), "1899/12/29 06:00");
}

TEST(DateTime, ParsesDateAndTimeText)
{
    ResetFormatSettings();
    TDateTime value = 0;
    ASSERT_TRUE(TryStrToDateTime("2024/03/05 14:07:09.042", value));
    EXPECT_EQ(FormatDateTime("yyyymmddhhnnsszzz", value), "20240305140709042");
    ASSERT_TRUE(TryStrToDateTime("2024-3-5", value));
    EXPECT_EQ(value, EncodeDate(2024, 3, 5));
    ASSERT_TRUE(TryStrToDateTime("06:30", value));
    // A time without a date falls on day 0, so 06:30 is just the fraction 6.5 / 24.
    EXPECT_DOUBLE_EQ(value, EncodeTime(6, 30, 0, 0));
    for (const char* bad : {"", "2024/02/30", "2024/03", "2024/03/05/01", "12:", "25:00", "2024/03/05 x", "a/b/c", "1:2:3:4"})
        EXPECT_FALSE(TryStrToDateTime(bad, value)) << bad;
    EXPECT_THROW(StrToDateTime("junk"), EConvertError);
}
