/*
 * Converts and formats values held as a count of days, with the time of day in the fraction.
 * ConvertValue turns input into such a number and passes it through the virtual Normalise, while
 * GetText falls back on the virtual DefaultPattern. The date and time classes differ from the base
 * only in those two overrides and their field type.
 */
#include "platform/db/DateTimeFields.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/rtti/ClassBuilder.h"

#include <cmath>

namespace plat {

const TClassInfo& TDateTimeField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TDateTimeField, TField>("TDateTimeField")
        .String("DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat)
        .Build();
    return info;
}

TDateTimeField::TDateTimeField(TComponent* owner)
    : TDateTimeField(owner, ftDateTime)
{
}

TDateTimeField::TDateTimeField(TComponent* owner, TFieldType type)
    : TField(owner, type)
{
}

Variant TDateTimeField::ConvertValue(const Variant& value) const
{
    double days = 0;
    switch (value.Type()) {
    case VarType::String:
        if (!TryStrToDateTime(Trim(value.AsString()), days))
            RaiseConvertError(value.AsString(), "date and time");
        break;
    case VarType::Integer:
    case VarType::Float:
    case VarType::Date: days = value.AsFloat(); break;
    default: RaiseTypeError("DateTime");
    }
    // For 45000.75 a date field keeps 45000, a time field keeps 0.75 and the base class keeps it
    // all.
    return Variant::FromDate(Normalise(days));
}

std::string TDateTimeField::GetText(bool displayText) const
{
    const Variant value = Value();
    if (value.IsClear())
        return {};
    // DisplayFormat applies to display text only; GetAsString passes false and so gets the default
    // pattern. The conditional yields a temporary string, which the reference keeps alive until
    // the return.
    const std::string& pattern = displayText && !m_displayFormat.empty() ? m_displayFormat : DefaultPattern();
    return FormatDateTime(pattern, value.AsDate());
}

void TDateTimeField::SetTextValue(const std::string& text)
{
    // Blank text empties the field instead of being parsed as a date.
    if (Trim(text).empty())
        Clear();
    else
        SetValue(Variant(text));
}

std::string TDateTimeField::DefaultPattern() const
{
    return "c";
}

const TClassInfo& TDateField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TDateField, TDateTimeField>("TDateField").Build();
    return info;
}

TDateField::TDateField(TComponent* owner)
    : TDateTimeField(owner, ftDate)
{
}

std::string TDateField::DefaultPattern() const
{
    return "ddddd";
}

double TDateField::Normalise(double value) const
{
    // Cuts towards zero, so -1.25 gives -1 where rounding down would give -2.
    return std::trunc(value);
}

const TClassInfo& TTimeField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TTimeField, TDateTimeField>("TTimeField").Build();
    return info;
}

TTimeField::TTimeField(TComponent* owner)
    : TDateTimeField(owner, ftTime)
{
}

std::string TTimeField::DefaultPattern() const
{
    return "tt";
}

double TTimeField::Normalise(double value) const
{
    // The sign is dropped because the fraction counts forward even on negative days: -1.25 gives
    // 0.25, which is 06:00.
    return std::fabs(value - std::trunc(value));
}

} // namespace plat
