#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Days since 30 December 1899; the fraction is the time of day. Before that
// day the whole part counts backwards while the fraction still counts
// forwards: -1.25 is 29 December 1899, 06:00.
using TDateTime = double;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Years 1 to 9999. The Encode functions raise EConvertError on an invalid
// date or time; the Try forms return false instead.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time);
// Joins a date and a time of day the way the values above count.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

// Both decode the value rounded to the millisecond, so that 23:59:59.9999
// becomes midnight of the next day. A value outside years 1..9999 raises
// EConvertError.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day,
                    int& hour, int& minute, int& second, int& msec);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime value);

TDateTime Now();
TDateTime Date();
TDateTime Time();

// Format settings: from the machine store key
// [Control Panel\International] (values sDate, sTime, sShortDate,
// sLongTime), else "/", ":", "yyyy/mm/dd", "hh:nn:ss". Read once and cached.
std::string DateSeparator();
std::string TimeSeparator();
std::string ShortDateFormat();
std::string LongTimeFormat();
// Forget the cached settings, so that the next call reads the store again.
void ResetFormatSettings();

// Pattern letters: yyyy yy, mm m (minutes right after an hour), mmm mmmm,
// dd d, ddd dddd, ddddd (short date), hh h, nn n, ss s, zzz z, t (short
// time), tt (long time), c (short date, then the long time unless it is
// midnight); "/" and ":" give the separators; text in '...' or "..." is
// copied as it stands.
std::string FormatDateTime(std::string_view pattern, TDateTime value);
std::string DateTimeToStr(TDateTime value);
std::string DateToStr(TDateTime value);
std::string TimeToStr(TDateTime value);

// Reads a date in the order of ShortDateFormat (separated by DateSeparator,
// "/" or "-"), optionally followed by a time h:n[:s[.z]]; or a time alone.
bool TryStrToDateTime(std::string_view text, TDateTime& value);
TDateTime StrToDateTime(std::string_view text);

} // namespace plat
