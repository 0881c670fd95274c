/*
 * Writes and reads dates, times of day and durations as text, and pads, splits and rounds. The
 * parsers cut a text into pieces, turn each into an integer with NumberOr, put them in year,
 * month, day order by dateKind and check them before encoding or writing; the writers go back
 * through TryDecode and DatePartText. Nothing is kept between calls, so the functions can be
 * called in any order. A failure shows in the result alone: 0, "0", false, an empty text or the
 * invalid pair of AddDurationTexts.
 */
#include "environment/QvxUtils.h"

#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/core/StrUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qvx {

namespace {

// A whole number, or `fallback` when the text is not one.
std::int64_t NumberOr(std::string_view text, std::int64_t fallback)
{
    std::int64_t value = 0;
    // Callers pick a fallback their next check treats as missing: -1 or 0 fails a "greater than
    // zero" test, while 0 for a piece of the time of day means midnight.
    return plat::TryStrToInt64(plat::Trim(text), value) ? value : fallback;
}

// Characters first..first+count-1 (1-based), cut at the end of the text.
std::string_view Copy(std::string_view text, std::size_t first, std::size_t count)
{
    // substr throws when it starts past the end, so a short text must leave here with an empty
    // piece. `first` has to be at least 1, since 0 would wrap round and throw.
    if (first > text.size())
        return {};
    return text.substr(first - 1, count);
}

// Years 1..9999 as plain integers; anything wider cannot form a date.
bool TryDate(std::int64_t year, std::int64_t month, std::int64_t day, plat::TDateTime& date)
{
    // The limits are tested on the 64-bit values, before the narrowing to int could turn
    // 4294967297 into 1. Whether the month really has that day is left to TryEncodeDate.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    return plat::TryEncodeDate(int(year), int(month), int(day), date);
}

// Hour 24 and second 60 are refused. The tests come before the narrowing to int, as in TryDate.
bool TryTime(std::int64_t hour, std::int64_t minute, std::int64_t second, std::int64_t msec,
             plat::TDateTime& time)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0
        || msec > 999)
        return false;
    return plat::TryEncodeTime(int(hour), int(minute), int(second), int(msec), time);
}

struct DateParts {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

// `hms`, when given, must point to four ints: hour, minute, second and millisecond.
bool TryDecode(plat::TDateTime value, DateParts& parts, int* hms = nullptr)
{
    if (!std::isfinite(value))
        return false;
    try {
        if (hms)
            plat::DecodeDateTime(value, parts.Year, parts.Month, parts.Day, hms[0], hms[1], hms[2], hms[3]);
        else
            plat::DecodeDate(value, parts.Year, parts.Month, parts.Day);
        return true;
    } catch (const plat::EConvertError&) {
        // Turned into an answer here, so that the text writers can promise not to raise.
        return false;
    }
}

// The written date part of every kind; empty for an unknown kind.
std::string DatePartText(int dateKind, const std::string& sep, const DateParts& d)
{
    switch (dateKind) {
    case 1:
        return ZeroPad(4, d.Year) + sep + ZeroPad(2, d.Month) + sep + ZeroPad(2, d.Day);
    case 2:
        return ZeroPad(2, d.Month) + sep + ZeroPad(2, d.Day) + sep + ZeroPad(4, d.Year);
    case 3:
        return ZeroPad(2, d.Day) + sep + ZeroPad(2, d.Month) + sep + ZeroPad(4, d.Year);
    case 4:
        // The era year is the common year less 1911. 5 March 2000 becomes "89/03/05" here and
        // "089/03/05" in kind 5; 2024 gives 113 in both, because ZeroPad never cuts digits.
        return ZeroPad(2, d.Year - 1911) + sep + ZeroPad(2, d.Month) + sep + ZeroPad(2, d.Day);
    case 5:
        return ZeroPad(3, d.Year - 1911) + sep + ZeroPad(2, d.Month) + sep + ZeroPad(2, d.Day);
    default:
        // DateTimeToText relies on this empty text to drop the time as well.
        return {};
    }
}

std::string FirstCharacter(std::string_view separator)
{
    return std::string(separator.substr(0, 1));
}

// Three parts of an edit text, cut with SplitFirst at the whole separator.
void SplitThree(std::string_view text, std::string_view separator, std::string (&parts)[3])
{
    // When the separators run out, the remaining parts stay empty and the callers refuse the date.
    // The third cut also ends at a separator, so "2024/03/05/x" yields 2024, 03 and 05.
    std::string rest(text);
    for (auto& part : parts)
        SplitFirst(rest, separator, part);
}

// Without a separator the digits stand at fixed places in the kind's own
// order; the era year of kinds 4 and 5 is whatever precedes month and day.
void FixedParts(std::string_view text, int dateKind, std::string (&parts)[3])
{
    const std::string trimmed = plat::Trim(text);
    std::string_view t = trimmed;
    switch (dateKind) {
    case 2:
    case 3:
        parts[0] = Copy(t, 1, 2);
        parts[1] = Copy(t, 3, 2);
        parts[2] = Copy(t, 5, std::string_view::npos);
        break;
    case 4:
    case 5: {
        // The last four characters are month and day: "890305" gives 89, 03, 05 and "1130305"
        // gives 113, 03, 05. With four characters or fewer the year is empty, which the caller
        // answers with "0".
        const std::size_t yearLength = t.size() > 4 ? t.size() - 4 : 0;
        parts[0] = t.substr(0, yearLength);
        parts[1] = Copy(t, yearLength + 1, 2);
        parts[2] = Copy(t, yearLength + 3, 2);
        break;
    }
    default:
        parts[0] = Copy(text, 1, 4);
        parts[1] = Copy(text, 5, 2);
        parts[2] = Copy(text, 7, 2);
        break;
    }
}

bool IsDurationText(std::string_view text)
{
    if (plat::Trim(text).size() < 8)
        return false;
    // Only the right end is trimmed, so a leading blank fails the character test below. So does a
    // minus sign: a negative result of SecondsToDurationText is not accepted as input again.
    const std::string body = plat::TrimRight(text);
    if (std::count(body.begin(), body.end(), ':') != 2)
        return false;
    return std::all_of(body.begin(), body.end(), [](char c) { return c == ':' || (c >= '0' && c <= '9'); });
}

// "0001:30:05" gives 3600 + 1800 + 5 = 5405. Minutes and seconds may exceed 59: "0000:90:00" is
// 5400.
bool TryDurationSeconds(std::string_view text, std::int64_t& seconds)
{
    std::int64_t parts[3];
    for (int i = 0; i < 3; ++i) {
        if (!plat::TryStrToInt64(plat::Trim(GetField(text, ":", i + 1)), parts[i]))
            return false;
    }
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    // The builtins answer true on overflow, and the chain stops at the first one; `seconds` has no
    // meaning when the result is false.
    return !__builtin_mul_overflow(parts[0], 3600, &hours) && !__builtin_mul_overflow(parts[1], 60, &minutes)
        && !__builtin_add_overflow(hours, minutes, &seconds) && !__builtin_add_overflow(seconds, parts[2], &seconds);
}

} // namespace

std::string PadLeft(const std::string& text, const std::vector<int>& widthAndPad)
{
    if (widthAndPad.empty())
        return text;
    const int width = widthAndPad[0];
    const char pad = widthAndPad.size() > 1 ? char(widthAndPad[1]) : ' ';
    // Testing the sign first keeps a negative width from becoming a huge unsigned one. A text
    // already wide enough comes back uncut.
    if (width <= 0 || text.size() >= std::size_t(width))
        return text;
    return std::string(std::size_t(width) - text.size(), pad) + text;
}

std::string ZeroPad(int width, std::int64_t value)
{
    return plat::Format("%.*d", {width, value});
}

std::string GetField(std::string_view text, std::string_view separator, int n)
{
    if (n < 1)
        return {};
    for (int i = 1; i < n; ++i) {
        // An empty separator counts as absent: find would match it at once, making every field
        // empty. Field 1 is then the whole text and any other field is empty.
        const std::size_t at = separator.empty() ? std::string_view::npos : text.find(separator);
        // A field past the end looks the same as an empty field; CountFields tells them apart.
        if (at == std::string_view::npos)
            return {};
        text.remove_prefix(at + separator.size());
    }
    const std::size_t end = separator.empty() ? std::string_view::npos : text.find(separator);
    return std::string(text.substr(0, end));
}

int CountFields(std::string_view text, std::string_view separator)
{
    if (text.empty())
        return 0;
    // One more than the separators found, so "a;;b" has three fields and ";" has two.
    int count = 1;
    // Without this return the search below would find the empty separator at the same place for
    // ever.
    if (separator.empty())
        return count;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, at + separator.size()))
        ++count;
    return count;
}

// `head` and `text` must be two different strings, as both are written.
void SplitFirst(std::string& text, std::string_view separator, std::string& head)
{
    const std::size_t at = separator.empty() ? std::string::npos : text.find(separator);
    if (at == std::string::npos) {
        head = std::move(text);
        // A moved-from string has no defined content, and SplitThree needs to find it empty on its
        // next cut.
        text.clear();
        return;
    }
    head = text.substr(0, at);
    text.erase(0, at + separator.size());
}

// Both values are evaluated before the call, so the condition cannot guard an expression that must
// not run.
plat::Variant VarIfThen(bool condition, const plat::Variant& ifTrue, const plat::Variant& ifFalse)
{
    return condition ? ifTrue : ifFalse;
}

std::string DateToText(int dateKind, std::string_view dateSeparator, plat::TDateTime date)
{
    DateParts parts;
    // 0 means "no date", the value the parsers return on failure, and is written as an empty text.
    if (date == 0 || !TryDecode(date, parts))
        return {};
    return DatePartText(dateKind, FirstCharacter(dateSeparator), parts);
}

std::string DateTimeToText(int dateKind, std::string_view dateSeparator, plat::TDateTime dateTime)
{
    DateParts parts;
    int hms[4] = {};
    if (dateTime == 0 || !TryDecode(dateTime, parts, hms))
        return {};
    const std::string datePart = DatePartText(dateKind, FirstCharacter(dateSeparator), parts);
    if (datePart.empty())
        return {};
    // Milliseconds follow a colon, not a point: "2024/03/05 14:07:09:030".
    return datePart + " " + ZeroPad(2, hms[0]) + ":" + ZeroPad(2, hms[1]) + ":" + ZeroPad(2, hms[2]) + ":"
        + ZeroPad(3, hms[3]);
}

plat::TDateTime TextToDate(std::string_view text, int dateKind, std::string_view dateSeparator)
{
    // An unknown kind is refused here, whereas TextToCompactDate reads it as year, month, day.
    if (plat::Trim(text).empty() || dateKind < 1 || dateKind > 5)
        return 0;
    std::string raw[3];
    SplitThree(text, dateSeparator, raw);
    std::int64_t p[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = NumberOr(raw[i], -1);
        if (p[i] <= 0)
            return 0;
    }
    std::int64_t year = p[0], month = p[1], day = p[2];
    if (dateKind == 2) {
        month = p[0], day = p[1], year = p[2];
    } else if (dateKind == 3) {
        day = p[0], month = p[1], year = p[2];
    } else if (dateKind >= 4) {
        year = p[0] + 1911;
    }
    plat::TDateTime first = 0;
    plat::TDateTime last = 0;
    // Encoded with day 1, because TryDate would refuse the real day when the month is too short
    // for it.
    if (!TryDate(year, month, 1, first) || !TryDate(9999, 12, 31, last))
        return 0;
    // The day counts on from the first of the month, so 30 February is 1 March.
    const double date = first + double(day - 1);
    // The day had no upper check, so this limit catches one that runs past the year 9999. In 2023
    // the text for 30 February lands on 2 March.
    return date <= last ? date : 0;
}

std::string TextToCompactDate(std::string_view text, int dateKind, std::string_view dateSeparator)
{
    if (plat::Trim(text).empty())
        return "0";
    std::string raw[3];
    if (dateSeparator.empty())
        FixedParts(text, dateKind, raw);
    else
        SplitThree(text, dateSeparator, raw);
    std::int64_t p[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = NumberOr(raw[i], 0);
        if (p[i] <= 0)
            return "0";
    }
    std::int64_t year = p[0], month = p[1], day = p[2];
    if (dateKind == 2) {
        year = p[2], month = p[0], day = p[1];
    } else if (dateKind == 3) {
        year = p[2], month = p[1], day = p[0];
    } else if (dateKind == 4 || dateKind == 5) {
        year = p[0] + 1911;
    }
    // "113/3/5" in kind 4 becomes "20240305". "2024/2/31" becomes "20240231", which
    // IsValidCompactDate then refuses.
    return ZeroPad(4, year) + ZeroPad(2, month) + ZeroPad(2, day);
}

plat::TDateTime CompactTextToDate(std::string_view text)
{
    if (text.size() != 8)
        return 0;
    plat::TDateTime date = 0;
    // A piece that is not a number reads as 0 and fails the lower limits of TryDate.
    if (!TryDate(NumberOr(Copy(text, 1, 4), 0), NumberOr(Copy(text, 5, 2), 0), NumberOr(Copy(text, 7, 2), 0), date))
        return 0;
    return date;
}

plat::TDateTime CompactTextToDateTime(std::string_view text)
{
    const std::int64_t year = NumberOr(Copy(text, 1, 4), 0);
    const std::int64_t month = NumberOr(Copy(text, 5, 2), 0);
    const std::int64_t day = NumberOr(Copy(text, 7, 2), 0);
    plat::TDateTime time = 0;
    // Missing pieces read as 0, so "20240305" means midnight and "202403051407" means
    // 14:07:00.000. A time out of range spoils the whole value, even when the date is good.
    if (!TryTime(NumberOr(Copy(text, 9, 2), 0), NumberOr(Copy(text, 11, 2), 0), NumberOr(Copy(text, 13, 2), 0),
                 NumberOr(Copy(text, 15, 3), 0), time))
        return 0;
    // One zero among the three is enough: "00000000140709" is 14:07:09 with no date.
    if (year == 0 || month == 0 || day == 0)
        return time;
    plat::TDateTime date = 0;
    if (!TryDate(year, month, day, date))
        return 0;
    return plat::ComposeDateTime(date, time);
}

bool IsValidCompactDate(std::string_view text)
{
    if (text.empty())
        return true;
    // Only eight digits are a stored date: "2024035" or "2024+3+5" would
    // otherwise read as 5 March 2024.
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    plat::TDateTime date = 0;
    if (!TryDate(NumberOr(Copy(text, 1, 4), 0), NumberOr(Copy(text, 5, 2), 0), NumberOr(Copy(text, 7, 2), 0), date))
        return false;
#ifdef QVX_LINE7
    return true;
#else
    // With eight digits on both sides, the order of the texts is the order of the dates.
    return text >= "17530101" && text <= "99991231";
#endif
}

std::string SecondsToDurationText(std::int64_t seconds)
{
    if (seconds == 0)
        return "0000:00:00";
    // Unsigned, so that the most negative count has an absolute value too.
    const std::uint64_t magnitude = seconds < 0 ? 0 - std::uint64_t(seconds) : std::uint64_t(seconds);
    const std::string sign = seconds < 0 ? "-" : "";
    // 5405 gives "0001:30:05" and -5405 gives "-0001:30:05". Hours above 9999 widen the text:
    // 36000000 gives "10000:00:00".
    return sign + ZeroPad(4, std::int64_t(magnitude / 3600)) + ":" + ZeroPad(2, std::int64_t(magnitude % 3600 / 60))
        + ":" + ZeroPad(2, std::int64_t(magnitude % 60));
}

plat::Variant AddDurationTexts(std::string_view a, std::string_view b, int sign)
{
    // Three hour digits here against four in a real zero, "0000:00:00", let a caller tell bad
    // input from a sum of nothing.
    const plat::Variant invalid = plat::Variant::ArrayOf({plat::Variant(std::int64_t(0)), plat::Variant("000:00:00")});
    if (!IsDurationText(a) || !IsDurationText(b) || (sign != 1 && sign != -1))
        return invalid;
    std::int64_t first = 0;
    std::int64_t second = 0;
    std::int64_t total = 0;
    // `second` comes from digits alone and is never negative, so multiplying it by -1 cannot
    // overflow; the addition can and is checked. "0001:00:00" less "0000:30:00" gives 1800 and
    // "0000:30:00".
    if (!TryDurationSeconds(a, first) || !TryDurationSeconds(b, second)
        || __builtin_add_overflow(first, sign * second, &total))
        return invalid;
    return plat::Variant::ArrayOf({plat::Variant(total), plat::Variant(SecondsToDurationText(total))});
}

double RoundDecimal(int decimals, double value)
{
    if (!std::isfinite(value))
        return value;
    // Beyond this every double is written exactly; more digits only cost memory.
    decimals = std::clamp(decimals, 0, 340);
    double cleaned = plat::StrToFloat(plat::FloatToStr(value));
    // The nudge lifts a half that binary storage keeps slightly too small: 1.005 is held as
    // 1.00499..., becomes 1.005000000001 and rounds to 1.01 at two decimals.
    cleaned += cleaned > 0 ? 1e-12 : -1e-12;
    return plat::StrToFloat(plat::Format("%.*f", {decimals, cleaned}));
}

} // namespace qvx
