/*
 * Converts between TDateTime values, calendar and clock fields, and text. A TDateTime counts days
 * from 30 December 1899 in its whole part and holds the time of day in its fraction. Decoding and
 * formatting go through Split, which rounds to a millisecond, and then CivilFromDays; parsing cuts
 * text into fields, reads them as numbers and hands them to TryEncodeDate and TryEncodeTime, which
 * check the ranges. Separators and patterns come from one cached set of settings, read from the
 * machine store on first use and kept until ResetFormatSettings. The Try functions return false on
 * bad input, where their plain counterparts throw EConvertError.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Exception.h"
#include "platform/core/MachineStore.h"
#include "platform/core/StrUtils.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

namespace plat {

namespace {

constexpr std::int64_t MSecsPerDay = 86400000;
// Day numbers of 1 January 0001 and 31 December 9999.
constexpr std::int64_t MinDay = -693593;
constexpr std::int64_t MaxDay = 2958465;
// Day number of 1 January 1970.
constexpr std::int64_t UnixEpochDay = 25569;

// Indexed by a day of the week that counts from 0 for Sunday, one less than the result of the
// public DayOfWeek.
const char* const ShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const LongDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const ShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const LongMonthNames[] = {"January", "February", "March", "April", "May", "June",
                                      "July", "August", "September", "October", "November", "December"};

// Proleptic Gregorian calendar, days relative to 1 January 1970.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from 1 March, so January and February belong to the year before and a leap
    // day is the last day of its year.
    y -= m <= 2;
    // Integer division truncates toward zero; taking 399 off a negative year rounds the era down
    // instead and keeps yoe within 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // (153 * n + 2) / 5 is the number of days before month n, with March as 0. January is month
    // 10, which gives 1532 / 5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 1 March 0000 and 1 January
    // 1970. For that second date y is 1969, era 4, yoe 369 and doe 135080, so 584388 + 135080 -
    // 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: finds the 400-year era, the year in it, and then the month and
// day, again in years that start on 1 March.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that the division holds on the last day of a leap
    // year too. Day 1460 of the era, a 29 February, gives 1459 / 365 = 3, where 1460 / 365 would
    // already give year 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get their own year back
    // here.
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// The day number and the millisecond of that day, rounded to the millisecond.
void Split(TDateTime value, std::int64_t& dayNumber, std::int64_t& msOfDay)
{
    // Turns away NaN, infinities and huge values before the cast to an integer, which would be
    // undefined for them. The spare day at each end lets the first and last day keep their time
    // fraction; the exact limits are checked below.
    if (!std::isfinite(value) || value < static_cast<double>(MinDay) - 1 || value > static_cast<double>(MaxDay) + 1)
        throw EConvertError("Invalid date/time value " + FloatToStr(value));
    const double whole = std::trunc(value);
    dayNumber = static_cast<std::int64_t>(whole);
    // The fraction counts forward from the start of the day even when the value is negative: -1.25
    // is 06:00 on day -1, not 18:00 on day -2.
    msOfDay = std::llround(std::fabs(value - whole) * static_cast<double>(MSecsPerDay));
    // Rounding can reach a full day, which becomes midnight of the next one. 1.9999999999 gives
    // day 2, and -1.9999999999 gives day 0, as the time runs forward there too.
    if (msOfDay >= MSecsPerDay) {
        msOfDay -= MSecsPerDay;
        ++dayNumber;
    }
    // Checked again after the carry, since rounding up on 31 December 9999 would leave the range.
    if (dayNumber < MinDay || dayNumber > MaxDay)
        throw EConvertError("Invalid date/time value " + FloatToStr(value));
}

struct FormatSettings {
    std::string DateSeparator = "/";
    std::string TimeSeparator = ":";
    std::string ShortDateFormat = "yyyy/mm/dd";
    std::string LongTimeFormat = "hh:nn:ss";
};

// Empty until the settings are first needed, and again after a reset.
std::optional<FormatSettings>& CachedSettings()
{
    static std::optional<FormatSettings> settings;
    return settings;
}

// A stored value replaces the default only when it is non-empty text.
void ReadSetting(const TRegistry& store, const char* name, std::string& setting)
{
    if (store.GetDataType(name) != TRegDataType::String)
        return;
    std::string value = store.ReadString(name);
    if (!value.empty())
        setting = std::move(value);
}

// The settings are built in a local and stored only when complete, so an exception during reading
// leaves the cache empty for the next call to fill. The returned reference holds until
// ResetFormatSettings.
const FormatSettings& Settings()
{
    std::optional<FormatSettings>& cached = CachedSettings();
    if (!cached) {
        FormatSettings settings;
        TRegistry store;
        if (store.OpenKeyReadOnly("Control Panel\\International")) {
            ReadSetting(store, "sDate", settings.DateSeparator);
            ReadSetting(store, "sTime", settings.TimeSeparator);
            ReadSetting(store, "sShortDate", settings.ShortDateFormat);
            ReadSetting(store, "sLongTime", settings.LongTimeFormat);
        }
        cached = std::move(settings);
    }
    return *cached;
}

// Fills with zeros on the left up to the width; a longer number is never cut.
std::string Pad(std::int64_t value, int width)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

struct Parts {
    int Year = 0, Month = 0, Day = 0, DayOfWeek = 0;
    int Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

// Expands a date pattern for one value. The constructor splits the value into fields once, Run
// cuts the pattern into runs of one letter, and Token writes each run, calling Run again for the
// patterns that stand for a whole setting.
class DateFormatter {
public:
    DateFormatter(TDateTime value, std::string& out)
        : m_out(out)
    {
        std::int64_t dayNumber = 0;
        std::int64_t ms = 0;
        Split(value, dayNumber, ms);
        CivilFromDays(dayNumber - UnixEpochDay, m_parts.Year, m_parts.Month, m_parts.Day);
        // The remainder of a negative number is negative in C++, so 7 is added before the second
        // remainder. Day 0 gives -1, then 6, which is Saturday.
        m_parts.DayOfWeek = static_cast<int>(((dayNumber - 1) % 7 + 7) % 7);
        m_parts.Hour = static_cast<int>(ms / 3600000);
        m_parts.Minute = static_cast<int>(ms / 60000 % 60);
        m_parts.Second = static_cast<int>(ms / 1000 % 60);
        m_parts.MSec = static_cast<int>(ms % 1000);
        m_midnight = ms == 0;
    }

    void Run(std::string_view pattern, int depth)
    {
        // Nested patterns (c, ddddd, tt) come from the settings; the depth
        // stops a setting that names itself.
        if (depth > 2)
            return;
        size_t i = 0;
        while (i < pattern.size()) {
            const char c = pattern[i];
            const char lower = Lower(c);
            // Counts equal letters without regard to case, so that "YYyy" is one run of four.
            size_t run = 1;
            while (i + run < pattern.size() && Lower(pattern[i + run]) == lower)
                ++run;
            // Quoted text is copied as it stands, without the quotes; a missing closing quote
            // takes the rest of the pattern. Token is not called, so an m after "hh'h'" still
            // means minutes.
            if (c == '"' || c == '\'') {
                const size_t close = pattern.find(c, i + 1);
                const size_t end = close == std::string_view::npos ? pattern.size() : close;
                m_out.append(pattern.substr(i + 1, end - i - 1));
                i = close == std::string_view::npos ? pattern.size() : close + 1;
                continue;
            }
            Token(lower, run, depth);
            // A run of a pattern letter is one token, while other characters go through one at a
            // time so that each repeat is written.
            i += IsPatternLetter(lower) ? run : 1;
        }
    }

private:
    static bool IsPatternLetter(char c)
    {
        return c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 'n' || c == 's' || c == 'z' || c == 't' || c == 'c';
    }

    void Token(char c, size_t run, int depth)
    {
        const FormatSettings& s = Settings();
        // The flag is cleared for each token and set again only by an hour, or passed on by a
        // colon or a space. So "hh:mm" writes minutes, but the mm in "hh:nn mm" is the month.
        const bool afterHour = m_lastWasHour;
        m_lastWasHour = false;
        switch (c) {
        case 'y':
            m_out += run <= 2 ? Pad(m_parts.Year % 100, 2) : Pad(m_parts.Year, 4);
            break;
        case 'm':
            // Only m and mm can mean minutes; three or more letters name the month even after an
            // hour.
            if (afterHour && run <= 2)
                m_out += Pad(m_parts.Minute, static_cast<int>(run));
            else if (run <= 2)
                m_out += Pad(m_parts.Month, static_cast<int>(run));
            else
                m_out += (run == 3 ? ShortMonthNames : LongMonthNames)[m_parts.Month - 1];
            break;
        case 'd':
            if (run <= 2)
                m_out += Pad(m_parts.Day, static_cast<int>(run));
            else if (run <= 4)
                m_out += (run == 3 ? ShortDayNames : LongDayNames)[m_parts.DayOfWeek];
            else
                Run(s.ShortDateFormat, depth + 1);
            break;
        case 'h':
            m_out += Pad(m_parts.Hour, run >= 2 ? 2 : 1);
            m_lastWasHour = true;
            break;
        case 'n':
            m_out += Pad(m_parts.Minute, run >= 2 ? 2 : 1);
            break;
        case 's':
            m_out += Pad(m_parts.Second, run >= 2 ? 2 : 1);
            break;
        case 'z':
            m_out += Pad(m_parts.MSec, run >= 3 ? 3 : 1);
            break;
        case 't':
            Run(run >= 2 ? std::string_view(s.LongTimeFormat) : std::string_view("hh:nn"), depth + 1);
            break;
        case 'c':
            Run(s.ShortDateFormat, depth + 1);
            // The time is left out when the value, rounded to the millisecond, falls on midnight.
            if (!m_midnight) {
                m_out += ' ';
                Run(s.LongTimeFormat, depth + 1);
            }
            break;
        case '/':
            m_out += s.DateSeparator;
            break;
        case ':':
            m_out += s.TimeSeparator;
            m_lastWasHour = afterHour;
            break;
        default:
            m_out += c;
            if (c == ' ')
                m_lastWasHour = afterHour;
            break;
        }
    }

    // The caller's string, which must outlive the formatter.
    std::string& m_out;
    Parts m_parts;
    bool m_midnight = false;
    bool m_lastWasHour = false;
};

// Digits only, at most `maxDigits` of them.
bool ParseNumber(std::string_view text, size_t maxDigits, int& value)
{
    // The limit on digits also keeps the sum below from overflowing. An empty field is refused,
    // which is how doubled separators fail.
    if (text.empty() || text.size() > maxDigits)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Two-digit years fall within fifty years either side of this year.
int ExpandYear(int year, size_t digits)
{
    // The number of digits decides, not the value: "24" is expanded, while "0024" stays the year
    // 24.
    if (digits > 2)
        return year;
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    const int thisYear = local.tm_year + 1900;
    // Starts in the current century and moves by one if that is too far off. In 2024, 30 stays
    // 2030 while 80 becomes 2080 and then 1980; in 2060, 5 becomes 2005 and then 2105.
    int full = thisYear / 100 * 100 + year;
    if (full > thisYear + 49)
        full -= 100;
    else if (full <= thisYear - 50)
        full += 100;
    return full;
}

// Length of the separator at text[i] (one of `accepted`, or `extra`), else 0.
size_t SeparatorAt(std::string_view text, size_t i, std::string_view accepted, const std::string& extra)
{
    if (accepted.find(text[i]) != std::string_view::npos)
        return 1;
    if (!extra.empty() && text.substr(i, extra.size()) == extra)
        return extra.size();
    return 0;
}

// Splits at separators into at most `maxFields` fields; false when there are more.
bool SplitFields(std::string_view text, std::string_view accepted, const std::string& extra,
                 std::string_view* fields, size_t maxFields, size_t& count)
{
    count = 0;
    size_t start = 0;
    size_t i = 0;
    while (i <= text.size()) {
        // The end of the text counts as a separator of length 1, which closes the last field and
        // then ends the loop. Empty fields are kept, so "1//2" gives three.
        const size_t length = i < text.size() ? SeparatorAt(text, i, accepted, extra) : 1;
        if (length == 0) {
            ++i;
            continue;
        }
        if (count == maxFields)
            return false;
        fields[count++] = text.substr(start, i - start);
        i += length;
        start = i;
    }
    return true;
}

bool ParseDatePart(std::string_view text, TDateTime& date)
{
    std::string_view fields[3];
    size_t count = 0;
    if (!SplitFields(text, "/-", Settings().DateSeparator, fields, 3, count))
        return false;
    if (count != 3)
        return false;
    // The order of the fields follows the first y, m and d of the short date format.
    const std::string format = LowerCase(Settings().ShortDateFormat);
    struct Slot {
        size_t Position;
        char Letter;
    } slots[3] = {{format.find('y'), 'y'}, {format.find('m'), 'm'}, {format.find('d'), 'd'}};
    // A format that lacks one of the letters cannot give an order, so year, month, day is used.
    if (slots[0].Position == std::string::npos || slots[1].Position == std::string::npos || slots[2].Position == std::string::npos) {
        slots[0].Position = 0;
        slots[1].Position = 1;
        slots[2].Position = 2;
    }
    // Sorting by position lines up slot i with field i: "dd/mm/yyyy" has d at 0, m at 3 and y at
    // 6, so the fields are read as day, month, year.
    std::sort(std::begin(slots), std::end(slots), [](const Slot& a, const Slot& b) { return a.Position < b.Position; });
    int year = 0, month = 0, day = 0;
    for (size_t i = 0; i < 3; ++i) {
        int number = 0;
        if (!ParseNumber(fields[i], slots[i].Letter == 'y' ? 4 : 2, number))
            return false;
        if (slots[i].Letter == 'y')
            year = ExpandYear(number, fields[i].size());
        else if (slots[i].Letter == 'm')
            month = number;
        else
            day = number;
    }
    return TryEncodeDate(year, month, day, date);
}

bool ParseTimePart(std::string_view text, TDateTime& time)
{
    std::string_view fields[3];
    size_t count = 0;
    if (!SplitFields(text, ":", Settings().TimeSeparator, fields, 3, count) || count < 2)
        return false;
    int values[4] = {0, 0, 0, 0};
    std::string_view seconds = count == 3 ? fields[2] : std::string_view();
    const size_t dot = seconds.find('.');
    // The digits after the dot are a count of milliseconds, so "05.250" is 5 seconds and 250 ms.
    // They are cut off before the seconds are read, as ParseNumber takes digits only.
    if (dot != std::string_view::npos) {
        if (!ParseNumber(seconds.substr(dot + 1), 3, values[3]))
            return false;
        seconds = seconds.substr(0, dot);
    }
    // Seconds may be missing altogether, but a third field that is there must hold a number, so
    // "12:30:" is refused.
    if (!ParseNumber(fields[0], 2, values[0]) || !ParseNumber(fields[1], 2, values[1])
        || (count == 3 && !ParseNumber(seconds, 2, values[2])))
        return false;
    return TryEncodeTime(values[0], values[1], values[2], values[3], time);
}

} // namespace

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Gives 0 for a month outside 1..12, so that no day can be valid in it.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Leaves date untouched when it returns false.
bool TryEncodeDate(int year, int month, int day, TDateTime& date)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    date = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + UnixEpochDay);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date))
        throw EConvertError("Invalid argument to date encode: " + std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
    return date;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    // At most 86399999, so the result stays below 1 and never reaches the next day. 06:00 is
    // 21600000 ms, which gives 0.25.
    const std::int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
    time = static_cast<double>(ms) / static_cast<double>(MSecsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime time = 0;
    if (!TryEncodeTime(hour, minute, second, msec, time))
        throw EConvertError("Invalid argument to time encode: " + std::to_string(hour) + ":" + std::to_string(minute) + ":" + std::to_string(second) + "." + std::to_string(msec));
    return time;
}

// Joins the day of one value with the time of the other. Before day 0 the fraction is subtracted,
// to match how Split reads it: day -2 at 06:00 is -2.25, where adding would give -1.75 and so day
// -1 at 18:00.
TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    const double day = std::trunc(date);
    const double fraction = std::fabs(time - std::trunc(time));
    return day < 0 ? day - fraction : day + fraction;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    std::int64_t dayNumber = 0;
    std::int64_t ms = 0;
    Split(value, dayNumber, ms);
    CivilFromDays(dayNumber - UnixEpochDay, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec)
{
    std::int64_t dayNumber = 0;
    std::int64_t ms = 0;
    Split(value, dayNumber, ms);
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

// Both calls round the value in the same way, so a time that rounds up to midnight gives the next
// date together with 00:00:00.
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second, int& msec)
{
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
}

int DayOfWeek(TDateTime value)
{
    std::int64_t dayNumber = 0;
    std::int64_t ms = 0;
    Split(value, dayNumber, ms);
    // Day 0 (30 December 1899) was a Saturday.
    return static_cast<int>(((dayNumber - 1) % 7 + 7) % 7) + 1;
}

TDateTime Now()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local {};
    localtime_r(&seconds, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // A leap second can show as 60, which EncodeTime would refuse, so it is held at 59.
    return ComposeDateTime(EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(ms)));
}

TDateTime Date()
{
    return std::trunc(Now());
}

TDateTime Time()
{
    // The clock is read once, so both terms belong to the same day even around midnight.
    const TDateTime now = Now();
    return now - std::trunc(now);
}

std::string DateSeparator()
{
    return Settings().DateSeparator;
}

std::string TimeSeparator()
{
    return Settings().TimeSeparator;
}

std::string ShortDateFormat()
{
    return Settings().ShortDateFormat;
}

std::string LongTimeFormat()
{
    return Settings().LongTimeFormat;
}

// The next use of a setting reads the store again.
void ResetFormatSettings()
{
    CachedSettings().reset();
}

// An empty pattern means "c", the short date with the time unless it is midnight. A value outside
// the years 1 to 9999 throws from the formatter's constructor.
std::string FormatDateTime(std::string_view pattern, TDateTime value)
{
    std::string out;
    DateFormatter formatter(value, out);
    formatter.Run(pattern.empty() ? std::string_view("c") : pattern, 0);
    return out;
}

std::string DateTimeToStr(TDateTime value)
{
    return FormatDateTime("c", value);
}

std::string DateToStr(TDateTime value)
{
    return FormatDateTime("ddddd", value);
}

std::string TimeToStr(TDateTime value)
{
    return FormatDateTime("tt", value);
}

// Accepts a date, a time, or a date and a time in that order with spaces between them. The value
// is written only on success.
bool TryStrToDateTime(std::string_view text, TDateTime& value)
{
    const std::string trimmed = Trim(text);
    const std::string_view s(trimmed);
    if (s.empty())
        return false;
    const size_t space = s.find(' ');
    TDateTime date = 0;
    TDateTime time = 0;
    // A single word is tried as a date first, then as a time; a time alone falls on day 0.
    if (space == std::string_view::npos) {
        if (ParseDatePart(s, date)) {
            value = date;
            return true;
        }
        if (ParseTimePart(s, time)) {
            value = time;
            return true;
        }
        return false;
    }
    // Cut at the first space; trimming the rest allows more than one space before the time.
    if (!ParseDatePart(s.substr(0, space), date) || !ParseTimePart(Trim(s.substr(space + 1)), time))
        return false;
    value = ComposeDateTime(date, time);
    return true;
}

TDateTime StrToDateTime(std::string_view text)
{
    TDateTime value = 0;
    if (!TryStrToDateTime(text, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid date and time");
    return value;
}

} // namespace plat
