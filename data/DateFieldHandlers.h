#pragma once

#include "data/FieldHandlerContext.h"

#include <string>

namespace plat {
class TField;
}

namespace qvx {

// Times (hhmm), days, months, dates (date values or YYYYMMDD), month-days
// (MMDD), year-months (YYYYMM), years (YYYY) and date-times (date values or
// YYYYMMDDhhmmsszzz), shown and typed by the company's DateKind and
// DateSeparator, with their edit masks. Stored values are Gregorian; kinds 4
// and 5 show and read the Republic-of-China year.
//
// Get-text handlers never raise and show "" for null. Validate handlers act
// only on a non-empty value while the dataset edits or inserts, and refuse
// with a coded "E" message followed by the silent abort, so the value is not
// stored.
class TDateFieldHandlers {
public:
    explicit TDateFieldHandlers(IFieldHandlerContext& context) : m_context(context) {}

    void TimeFieldGetText(plat::TField* sender, std::string& text, bool displayText);
    void TimeFieldSetText(plat::TField* sender, const std::string& text);
    void TimeFieldValidate(plat::TField* sender);

    // A text that is not a number raises EConvertError.
    void DayFieldSetText(plat::TField* sender, const std::string& text);
    void DayFieldValidate(plat::TField* sender);
    void MonthFieldSetText(plat::TField* sender, const std::string& text);
    void MonthFieldValidate(plat::TField* sender);

    void DateFieldGetText(plat::TField* sender, std::string& text, bool displayText);
    void DateFieldSetText(plat::TField* sender, const std::string& text);
    void DateFieldValidate(plat::TField* sender);

    void MDFieldGetText(plat::TField* sender, std::string& text, bool displayText);
    void MDFieldSetText(plat::TField* sender, const std::string& text);
    // 29 February passes only in a leap year of the context's Today.
    void MDFieldValidate(plat::TField* sender);

    void YMFieldGetText(plat::TField* sender, std::string& text, bool displayText);
    void YMFieldSetText(plat::TField* sender, const std::string& text);
    void YMFieldValidate(plat::TField* sender);

    void YearFieldGetText(plat::TField* sender, std::string& text, bool displayText);
    void YearFieldSetText(plat::TField* sender, const std::string& text);

    void DateTimeFieldGetText(plat::TField* sender, std::string& text, bool displayText);

    // Masks "mask;1; ": literals kept, blanks for unfilled positions.
    std::string TimeFieldEditMask() const;
    std::string DayFieldEditMask() const;
    std::string MonthFieldEditMask() const;
    std::string DateFieldEditMask() const;
    std::string MDFieldEditMask() const;
    std::string YMFieldEditMask() const;
    std::string YearFieldEditMask() const;

private:
    // The year part of the masks by DateKind.
    std::string YearMask() const;

    IFieldHandlerContext& m_context;
};

} // namespace qvx
