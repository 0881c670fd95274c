/*
 * Decides whether the two ends of a range are the wrong way round. IsRangeReversed picks the
 * comparison by ValueType: text, whole number, decimal or date. For dates with a set order of
 * parts, each end goes through ParseRangeDate, which counts the separators, fills in a missing
 * day, splits the text and encodes it as one number that grows with the date, or 0 if there is no
 * valid date. Nothing here keeps state or alters the ends; acting on the answer is left to the
 * caller.
 */
#include "controls/SelectRange.h"

#include "platform/core/StrUtils.h"

#include <vector>

namespace qvx {

using namespace plat;

namespace {

int CountOf(std::string_view text, std::string_view sign)
{
    // An empty sign is found at every position, so without this test the loop would never move on.
    // The 0 also makes ParseRangeDate give up before Split, whose loop has the same need.
    if (sign.empty())
        return 0;
    int count = 0;
    for (std::size_t at = text.find(sign); at != std::string_view::npos; at = text.find(sign, at + sign.size()))
        ++count;
    return count;
}

std::vector<std::string> Split(std::string_view text, std::string_view sign)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(sign); at != std::string_view::npos; at = text.find(sign, start)) {
        parts.push_back(Trim(text.substr(start, at - start)));
        start = at + sign.size();
    }
    parts.push_back(Trim(text.substr(start)));
    return parts;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int EncodeDate(int year, int month, int day)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return 0;
    int last = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    // Year, month and day in one number that sorts by date: 29 February 2024 gives 20240229, the
    // same day in 2023 gives 0.
    return day > last ? 0 : year * 10000 + month * 100 + day;
}

// A text with only the month given gets the first day in its place.
std::string WithFirstDay(std::string_view text, TDateType type, std::string_view sign)
{
    std::string s(sign);
    switch (type) {
    case TDateType::dt_MMDDYYYY:
        // The day goes in the middle: with "/", 03/2024 becomes 03/01/2024. The min keeps substr
        // from throwing when the text is a single character.
        return std::string(text.substr(0, 2)) + s + "01" + std::string(text.substr(std::min<std::size_t>(2, text.size()), 5));
    case TDateType::dt_DDMMYYYY:
        return "01" + s + std::string(text);
    default:
        return std::string(text) + s + "01";
    }
}

bool IsDiscarded(const TRangeRule& rule, const std::string& from, const std::string& to)
{
    return rule.UseDiscard && (Trim(from) == rule.Discard || Trim(to) == rule.Discard);
}

bool TextReversed(const TRangeRule& rule, const std::string& from, const std::string& to)
{
    if (from == rule.BlankMaskText || to == rule.BlankMaskText || IsDiscarded(rule, from, to))
        return false;
    // Compares character by character, so as text 9 comes after 10.
    return from > to;
}

double DecimalOrZero(const std::string& text)
{
    double value = 0;
    return TryStrToFloat(Trim(text), value) ? value : 0;
}

} // namespace

int ParseRangeDate(std::string_view text, TDateType type, std::string_view sign, std::string_view blankMaskText)
{
    std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed == Trim(blankMaskText))
        return 0;
    int separators = CountOf(trimmed, sign);
    if (separators == 1)
        trimmed = WithFirstDay(trimmed, type, sign);
    else if (separators != 2)
        return 0;
    std::vector<std::string> parts = Split(trimmed, sign);
    if (parts.size() != 3)
        return 0;
    int values[3];
    for (int i = 0; i < 3; ++i)
        if (!TryStrToInt(parts[std::size_t(i)], values[i]))
            return 0;
    switch (type) {
    case TDateType::dt_YYYYMMDD: return EncodeDate(values[0], values[1], values[2]);
    case TDateType::dt_MMDDYYYY: return EncodeDate(values[2], values[0], values[1]);
    case TDateType::dt_DDMMYYYY: return EncodeDate(values[2], values[1], values[0]);
    case TDateType::dt_YYMMDD:
    // 113/05/01 is read as year 113 + 1911 = 2024 and encoded as 20240501.
    case TDateType::dt_YYYMMDD: return EncodeDate(values[0] + 1911, values[1], values[2]);
    case TDateType::dt_NoneCare: return 0;
    }
    return 0;
}

bool IsRangeReversed(const TRangeRule& rule, const std::string& from, const std::string& to)
{
    switch (rule.ValueType) {
    case TValueType::vt_String:
    case TValueType::vt_Time:
        return TextReversed(rule, from, to);
    case TValueType::vt_Number:
        return IntOrZero(to) < IntOrZero(from);
    case TValueType::vt_Date:
        if (!rule.AutoChangeDateSite || from == rule.BlankMaskText || to == rule.BlankMaskText
            || IsDiscarded(rule, from, to))
            return false;
        if (rule.DateType == TDateType::dt_NoneCare)
            return from > to;
        // An end that cannot be read counts as 0, lower than a valid date; two such ends are equal
        // and so not reversed.
        return ParseRangeDate(from, rule.DateType, rule.DateSign, rule.BlankMaskText)
            > ParseRangeDate(to, rule.DateType, rule.DateSign, rule.BlankMaskText);
    case TValueType::vt_Float:
        return DecimalOrZero(from) > DecimalOrZero(to);
    case TValueType::vt_OtherMask:
        return false;
    }
    return false;
}

} // namespace qvx
