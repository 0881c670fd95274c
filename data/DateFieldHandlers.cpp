/*
 * Translates between the values stored in dataset fields and the text a user reads and types.
 * Get-text handlers build their text inside ShowOrNothing, set-text handlers parse what was typed
 * and store padded Gregorian digits or a date value, and validate handlers ask ChecksFieldValue
 * first and end in RefuseFieldValue when the value fails. The date kind and separator are read
 * from the context on each call, so nothing is cached here. Kinds 2 and 3 put the year last, and
 * kinds 4 and 5 count years from the era offset; display, parsing and edit mask of a field must
 * agree on that order.
 */
#include "data/DateFieldHandlers.h"

#include "environment/QvxUtils.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/db/Field.h"

#include <algorithm>
#include <string_view>

namespace qvx {
namespace {

// The Republic-of-China era starts in 1911.
constexpr int kEraOffset = 1911;

// Get-text handlers show "" rather than fail while a grid or an edit paints.
template <class Show>
void ShowOrNothing(std::string& text, Show show)
{
    try {
        text = show();
    } catch (const plat::Exception&) {
        // The caller's text may hold an earlier value, so a failed conversion has to empty it.
        text.clear();
    }
}

bool HoldsDateValues(const plat::TField& field)
{
    return field.DataType() == plat::ftDate || field.DataType() == plat::ftDateTime;
}

// Characters first .. first + count - 1 (from 1); "" past the end.
std::string Chars(const std::string& text, std::size_t first, std::size_t count)
{
    // Near the end substr returns fewer characters than asked, so Chars("20245", 5, 2) is "5". A
    // first of 0 wraps round in the unsigned subtraction and also gives "".
    return first - 1 < text.size() ? text.substr(first - 1, count) : std::string();
}

// The ordering the suite uses for "is there a year / month at all".
bool AboveZero(std::string_view text)
{
    // This compares text, not numbers: "" and "0" fail, and so does a text that starts with a
    // blank, but "00" passes because it is longer than "0".
    return text > std::string_view("0");
}

// The validations read stored digits; anything else, a sign or blank
// included, fails as the platform's number conversion does.
int StoredDigits(const std::string& digits)
{
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        throw plat::EConvertError("'" + digits + "' is not a valid integer value");
    return plat::StrToInt(digits);
}

std::string PadZeros(std::int64_t value, int width)
{
    return PadLeft(plat::IntToStr(value), {width, '0'});
}

// Both pieces of a text typed as "a S b" (S the whole separator), trimmed.
void SplitTwo(const std::string& text, const std::string& separator, std::string& first, std::string& second)
{
    // Unfilled mask positions arrive as blanks, so a month typed as "3 " has to become "3" before
    // it is compared or converted.
    first = plat::Trim(GetField(text, separator, 1));
    second = plat::Trim(GetField(text, separator, 2));
}

// Characters 1-4 of a stored year or year-month, when the kind shows
// periods at all and the year compares above "0".
bool PeriodYear(const std::string& stored, int dateKind, std::string& year)
{
    // On false, year may be untouched or hold a rejected text, so callers may use it only after
    // true.
    if (plat::Trim(stored).empty() || dateKind <= 0)
        return false;
    year = Chars(stored, 1, 4);
    return AboveZero(year);
}

// The shown year of a stored Gregorian year by kind; "" for no kind.
std::string ShownYear(int dateKind, int year)
{
    // The year 2009 shows as 2009 for kinds 1 to 3, as 98 for kind 4 and as 098 for kind 5.
    switch (dateKind) {
    case 1:
    case 2:
    case 3:
        return ZeroPad(4, year);
    case 4:
        return plat::IntToStr(year - kEraOffset);
    case 5:
        return ZeroPad(3, year - kEraOffset);
    default:
        return {};
    }
}

} // namespace

// Time ------------------------------------------------------------------

void TDateFieldHandlers::TimeFieldGetText(plat::TField* sender, std::string& text, bool)
{
    ShowOrNothing(text, [&] {
        std::string stored = sender->AsString();
        // The colon goes after the second character, so 0930 shows as 09:30. The position is
        // capped at the text's length, because inserting past the end of a one-character value
        // would throw.
        if (!stored.empty())
            stored.insert(std::min<std::size_t>(2, stored.size()), ":");
        return stored;
    });
}

void TDateFieldHandlers::TimeFieldSetText(plat::TField* sender, const std::string& text)
{
    // This is the time mask with nothing filled in. It stores "" because 0000 would mean midnight.
    if (text == "  :  ") {
        sender->SetAsString({});
        return;
    }
    // No range is checked here: 25:10 becomes 2510, which TimeFieldValidate refuses.
    const int hours = plat::IntOrZero(GetField(text, ":", 1));
    const int minutes = plat::IntOrZero(GetField(text, ":", 2));
    sender->SetAsString(ZeroPad(2, hours) + ZeroPad(2, minutes));
}

void TDateFieldHandlers::TimeFieldValidate(plat::TField* sender)
{
    if (!ChecksFieldValue(*sender))
        return;
    const std::string stored = sender->AsString();
    // The length test comes first so that both substr calls find their two digits. A non-digit
    // raises EConvertError from StoredDigits instead of the coded message.
    bool valid = stored.size() == 4;
    if (valid) {
        const int hours = StoredDigits(stored.substr(0, 2));
        const int minutes = StoredDigits(stored.substr(2, 2));
        valid = hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59;
    }
    if (!valid)
        RefuseFieldValue(m_context, "100187");
}

// Day and month ----------------------------------------------------------

namespace {

void StoreTwoDigits(plat::TField& field, const std::string& text)
{
    // A blank text empties the field, and "7" is stored as "07". A text that is not a number
    // raises before the field is changed.
    const std::string trimmed = plat::Trim(text);
    field.SetAsString(trimmed.empty() ? std::string() : ZeroPad(2, plat::StrToInt(trimmed)));
}

bool StoredNumberWithin(const plat::TField& field, int low, int high)
{
    // The conversion raises on an empty value, so callers test ChecksFieldValue first and rely on
    // && to stop there.
    const int value = plat::StrToInt(field.AsString());
    return value >= low && value <= high;
}

} // namespace

void TDateFieldHandlers::DayFieldSetText(plat::TField* sender, const std::string& text)
{
    StoreTwoDigits(*sender, text);
}

void TDateFieldHandlers::DayFieldValidate(plat::TField* sender)
{
    // The field holds a day without its month, so 31 passes whatever the month may be.
    if (ChecksFieldValue(*sender) && !StoredNumberWithin(*sender, 1, 31))
        RefuseFieldValue(m_context, "000005");
}

void TDateFieldHandlers::MonthFieldSetText(plat::TField* sender, const std::string& text)
{
    StoreTwoDigits(*sender, text);
}

void TDateFieldHandlers::MonthFieldValidate(plat::TField* sender)
{
    if (ChecksFieldValue(*sender) && !StoredNumberWithin(*sender, 1, 12))
        RefuseFieldValue(m_context, "100002");
}

// Date ---------------------------------------------------------------------

void TDateFieldHandlers::DateFieldGetText(plat::TField* sender, std::string& text, bool)
{
    ShowOrNothing(text, [&] {
        if (sender->IsNull())
            return std::string();
        // Both storage forms become a date-time value first, which leaves the layout to DateToText
        // alone.
        const plat::TDateTime date =
            HoldsDateValues(*sender) ? sender->AsDateTime() : CompactTextToDate(sender->AsString());
        return DateToText(m_context.GetDateKind(), m_context.GetDateSeparator(), date);
    });
}

void TDateFieldHandlers::DateFieldSetText(plat::TField* sender, const std::string& text)
{
    if (HoldsDateValues(*sender)) {
        const plat::TDateTime date = TextToDate(text, m_context.GetDateKind(), m_context.GetDateSeparator());
        // A result of 0 or below counts as no date and makes the field null.
        if (date > 0)
            sender->SetAsDateTime(date);
        else
            sender->Clear();
        return;
    }
    const std::string compact = TextToCompactDate(text, m_context.GetDateKind(), m_context.GetDateSeparator());
    // A "0" left in the field would count as a non-empty value and be checked by
    // DateFieldValidate, so it is stored as "".
    sender->SetAsString(compact == "0" ? std::string() : compact);
}

void TDateFieldHandlers::DateFieldValidate(plat::TField* sender)
{
    if (!ChecksFieldValue(*sender))
        return;
    // A date value is checked in its stored text form, so that the same range
    // holds for both kinds of date field.
    const std::string compact = HoldsDateValues(*sender)
        ? plat::FormatDateTime("yyyymmdd", sender->AsDateTime())
        : sender->AsString();
    if (!IsValidCompactDate(compact))
        RefuseFieldValue(m_context, "000005");
}

// Month-day ------------------------------------------------------------------

void TDateFieldHandlers::MDFieldGetText(plat::TField* sender, std::string& text, bool)
{
    ShowOrNothing(text, [&] {
        const std::string stored = sender->AsString();
        if (stored.empty())
            return std::string();
        const std::string month = Chars(stored, 1, 2);
        const std::string day = Chars(stored, 3, 2);
        const std::string separator = m_context.GetDateSeparator();
        // The stored order is month then day for each kind; only the display swaps. With "/" as
        // separator, 0315 shows as 15/03 for kind 3 and as 03/15 otherwise.
        return m_context.GetDateKind() == 3 ? day + separator + month : month + separator + day;
    });
}

void TDateFieldHandlers::MDFieldSetText(plat::TField* sender, const std::string& text)
{
    const std::string separator = m_context.GetDateSeparator();
    // The unfilled mask stores "" here, since the parsing below would turn its blanks into 0000.
    if (text == "  " + separator + "  ") {
        sender->SetAsString({});
        return;
    }
    std::string first, second;
    SplitTwo(text, separator, first, second);
    // This must use the same test as MDFieldGetText, or month and day would change places when a
    // shown value is stored again.
    const bool dayFirst = m_context.GetDateKind() == 3;
    const int month = plat::IntOrZero(dayFirst ? second : first);
    const int day = plat::IntOrZero(dayFirst ? first : second);
    sender->SetAsString(ZeroPad(2, month) + ZeroPad(2, day));
}

void TDateFieldHandlers::MDFieldValidate(plat::TField* sender)
{
    if (!ChecksFieldValue(*sender))
        return;
    int year = 0, month = 0, day = 0;
    // Only the year is used; month and day are there because DecodeDate fills all three.
    plat::DecodeDate(m_context.Today(), year, month, day);
    // With the year in front, the check for full dates serves month-days too: in 2024, 0431 is
    // tested as 20240431 and refused, as April has 30 days.
    if (!IsValidCompactDate(ZeroPad(4, year) + sender->AsString()))
        RefuseFieldValue(m_context, "000005");
}

// Year-month -----------------------------------------------------------------

void TDateFieldHandlers::YMFieldGetText(plat::TField* sender, std::string& text, bool)
{
    ShowOrNothing(text, [&] {
        const std::string stored = sender->AsString();
        const int dateKind = m_context.GetDateKind();
        std::string yearText;
        const std::string month = Chars(stored, 5, 2);
        // Both parts are needed: a stored "2024" has no month characters, so it shows nothing
        // rather than half a period.
        if (!PeriodYear(stored, dateKind, yearText) || !AboveZero(month))
            return std::string();
        const std::string year = ShownYear(dateKind, plat::IntOrZero(yearText));
        // PeriodYear rules out only kinds of 0 and below; a kind above 5 gets this far and is
        // stopped by the empty year.
        if (year.empty())
            return std::string();
        const std::string separator = m_context.GetDateSeparator();
        return dateKind == 2 || dateKind == 3 ? month + separator + year : year + separator + month;
    });
}

void TDateFieldHandlers::YMFieldSetText(plat::TField* sender, const std::string& text)
{
    // Whatever stays empty here is still written at the end, so blank text, a missing part, an
    // unknown kind or a failed conversion clears the field.
    std::string stored;
    try {
        const int dateKind = m_context.GetDateKind();
        std::string first, second;
        SplitTwo(text, m_context.GetDateSeparator(), first, second);
        if (!plat::Trim(text).empty() && AboveZero(first) && AboveZero(second) && dateKind >= 1 && dateKind <= 5) {
            const bool monthFirst = dateKind == 2 || dateKind == 3;
            // Under kind 5, "113/3" with "/" as separator gives year 113 and month 3; adding 1911
            // makes 2024, and the padded result is 202403.
            int year = plat::StrToInt(monthFirst ? second : first);
            const int month = plat::StrToInt(monthFirst ? first : second);
            if (dateKind >= 4)
                year += kEraOffset;
            stored = PadZeros(year, 4) + PadZeros(month, 2);
        }
    } catch (const plat::EConvertError&) {
        stored.clear();
    }
    sender->SetAsString(stored);
}

void TDateFieldHandlers::YMFieldValidate(plat::TField* sender)
{
    if (!ChecksFieldValue(*sender))
        return;
    // Shorter than YYYYMM: year 0 and no month.
    const std::string stored = sender->AsString();
    // The zeros used for a short value fall outside both ranges, so it is refused without substr
    // reading past its end. RefuseFieldValue does not return, so a bad year is reported before the
    // month is looked at; with QVX_LINE7 defined the year is not checked and a short value is
    // refused for its month.
    const bool complete = stored.size() >= 6;
#ifndef QVX_LINE7
    const int year = complete ? StoredDigits(stored.substr(0, 4)) : 0;
    if (year < 1753 || year > 9999)
        RefuseFieldValue(m_context, "200820");
#endif
    const int month = complete ? StoredDigits(stored.substr(4, 2)) : 0;
    if (month < 1 || month > 12)
        RefuseFieldValue(m_context, "100002");
}

// Year -----------------------------------------------------------------------

void TDateFieldHandlers::YearFieldGetText(plat::TField* sender, std::string& text, bool)
{
    ShowOrNothing(text, [&] {
        const int dateKind = m_context.GetDateKind();
        std::string year;
        if (!PeriodYear(sender->AsString(), dateKind, year))
            return std::string();
        // Non-digits among the four characters make the conversion raise, which ShowOrNothing
        // turns into "".
        return ShownYear(dateKind, plat::StrToInt(year));
    });
}

void TDateFieldHandlers::YearFieldSetText(plat::TField* sender, const std::string& text)
{
    const int dateKind = m_context.GetDateKind();
    std::string stored;
    if (dateKind >= 1 && dateKind <= 5) {
        // Kinds 4 and 5 add the offset that ShownYear subtracts, so a typed 113 is stored as 2024.
        // An unknown kind stores "".
        const int year = plat::IntOrZero(text) + (dateKind >= 4 ? kEraOffset : 0);
        stored = PadZeros(year, 4);
    }
    sender->SetAsString(stored);
}

// Date-time ------------------------------------------------------------------

void TDateFieldHandlers::DateTimeFieldGetText(plat::TField* sender, std::string& text, bool)
{
    ShowOrNothing(text, [&] {
        if (sender->IsNull())
            return std::string();
        const plat::TDateTime value =
            HoldsDateValues(*sender) ? sender->AsDateTime() : CompactTextToDateTime(sender->AsString());
        return DateTimeToText(m_context.GetDateKind(), m_context.GetDateSeparator(), value);
    });
}

// Masks ----------------------------------------------------------------------

namespace {

// Since literals stay in the text, the set-text handlers can split on the separator and recognise
// an unfilled mask by its blanks.
constexpr const char* kKeepLiterals = ";1; ";

} // namespace

std::string TDateFieldHandlers::YearMask() const
{
    // An unknown kind yields no year positions, yet the calling masks still add their separators
    // and the suffix.
    switch (m_context.GetDateKind()) {
    case 1:
    case 2:
    case 3:
        return "9999";
    case 4:
        return "99";
    case 5:
        return "999";
    default:
        return {};
    }
}

std::string TDateFieldHandlers::TimeFieldEditMask() const
{
    return std::string("99:99") + kKeepLiterals;
}

std::string TDateFieldHandlers::DayFieldEditMask() const
{
    return std::string("99") + kKeepLiterals;
}

std::string TDateFieldHandlers::MonthFieldEditMask() const
{
    return std::string("99") + kKeepLiterals;
}

std::string TDateFieldHandlers::DateFieldEditMask() const
{
    const std::string separator = m_context.GetDateSeparator();
    const int dateKind = m_context.GetDateKind();
    // Kinds 2 and 3 can share a mask because day and month both take two digits; only the year's
    // place differs.
    if (dateKind == 2 || dateKind == 3)
        return "99" + separator + "99" + separator + YearMask() + kKeepLiterals;
    return YearMask() + separator + "99" + separator + "99" + kKeepLiterals;
}

std::string TDateFieldHandlers::MDFieldEditMask() const
{
    // Month and day are equally wide, so the mask needs no test of the date kind.
    return "99" + m_context.GetDateSeparator() + "99" + kKeepLiterals;
}

std::string TDateFieldHandlers::YMFieldEditMask() const
{
    const std::string separator = m_context.GetDateSeparator();
    const int dateKind = m_context.GetDateKind();
    // The order has to match YMFieldSetText, which takes the first piece as the month for these
    // two kinds.
    if (dateKind == 2 || dateKind == 3)
        return "99" + separator + YearMask() + kKeepLiterals;
    return YearMask() + separator + "99" + kKeepLiterals;
}

std::string TDateFieldHandlers::YearFieldEditMask() const
{
    return YearMask() + kKeepLiterals;
}

} // namespace qvx
