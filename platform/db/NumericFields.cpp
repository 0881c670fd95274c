/*
 * Defines the numeric dataset fields: how they convert incoming values, check them and show them
 * as text. TNumericField picks the format and leaves unformatted text to PlainText. TIntegerField
 * converts to a 64-bit integer and checks it against limits given to its constructor, so the
 * smaller and larger integer fields just pass their own type and limits. TFloatField accepts
 * finite doubles only, and TBCDField builds on its conversion and rounds to Size decimals.
 */
#include "platform/db/NumericFields.h"

#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/FloatFormat.h"
#include "platform/rtti/ClassBuilder.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace plat {

const TClassInfo& TNumericField::StaticClass()
{
    // The static is built on the first call and shared afterwards. The classes below follow the
    // same pattern, each naming its parent as the second template argument.
    static const TClassInfo& info = TClassBuilder<TNumericField, TField>("TNumericField")
        .String("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat)
        .String("EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat)
        .Build();
    return info;
}

TNumericField::TNumericField(TComponent* owner)
    : TNumericField(owner, ftUnknown)
{
}

TNumericField::TNumericField(TComponent* owner, TFieldType type, int size)
    : TField(owner, type, size)
{
    SetAlignment(taRightJustify);
}

void TNumericField::SetDisplayFormat(const std::string& format)
{
    m_displayFormat = format;
    // A field may stand without a dataset, and then nobody is told. The event follows the
    // assignment, so listeners see the new format.
    if (DataSet())
        DataSet()->DataEvent(deLayoutChange);
}

void TNumericField::SetEditFormat(const std::string& format)
{
    m_editFormat = format;
    if (DataSet())
        DataSet()->DataEvent(deLayoutChange);
}

bool TNumericField::IsValidChar(char c) const
{
    // Judges single characters, not their order: "--1" passes here sign by sign, and it is left to
    // the conversion to parse the whole text.
    return (c >= '0' && c <= '9') || std::strchr("+-.eE", c) != nullptr;
}

std::string TNumericField::GetText(bool displayText) const
{
    const Variant value = Value();
    // No value gives empty text whatever the format, so a format's zero section shows for a real 0
    // only.
    if (value.IsClear())
        return {};
    // Edit text falls back to the display format when no edit format is set. Display text does not
    // fall back the other way: with only an edit format it stays plain.
    const std::string& picture = displayText || m_editFormat.empty() ? m_displayFormat : m_editFormat;
    if (picture.empty())
        return PlainText(value);
    return FormatFloat(picture, value.AsFloat());
}

std::string TNumericField::PlainText(const Variant& value) const
{
    return value.AsString();
}

const TClassInfo& TIntegerField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TIntegerField, TNumericField>("TIntegerField").Build();
    return info;
}

TIntegerField::TIntegerField(TComponent* owner)
    : TIntegerField(owner, ftInteger, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())
{
}

// Both limits are inclusive.
TIntegerField::TIntegerField(TComponent* owner, TFieldType type, std::int64_t minValue, std::int64_t maxValue)
    : TNumericField(owner, type)
    , m_min(minValue)
    , m_max(maxValue)
{
}

Variant TIntegerField::ConvertValue(const Variant& value) const
{
    std::int64_t number = 0;
    switch (value.Type()) {
    case VarType::String:
        if (!TryStrToInt64(value.AsString(), number))
            RaiseConvertError(value.AsString(), "integer value");
        break;
    case VarType::Float:
    // Rounds to the nearest integer, halves away from zero, before the range check. In a smallint
    // field 32767.4 becomes 32767 and passes, while 32767.5 becomes 32768 and is refused.
    case VarType::Date: number = static_cast<std::int64_t>(std::llround(value.AsFloat())); break;
    case VarType::Integer:
    case VarType::Boolean: number = value.AsInteger(); break;
    // Null and empty values are not among the accepted types and end here as well.
    default: RaiseTypeError("Integer");
    }
    // The comparison is made in 64 bits, so a number too large for the field's type is refused,
    // not wrapped.
    if (number < m_min || number > m_max)
        throw EDatabaseError(IntToStr(number) + " is not a valid value for field '" + DisplayLabel()
                             + "'. The allowed range is " + IntToStr(m_min) + " to " + IntToStr(m_max));
    return Variant(number);
}

void TIntegerField::SetTextValue(const std::string& text)
{
    // Blank text means no value; it is neither 0 nor a conversion error.
    if (Trim(text).empty())
        Clear();
    else
        SetValue(Variant(text));
}

std::string TIntegerField::PlainText(const Variant& value) const
{
    return IntToStr(value.AsInteger());
}

const TClassInfo& TSmallintField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TSmallintField, TIntegerField>("TSmallintField").Build();
    return info;
}

TSmallintField::TSmallintField(TComponent* owner)
    : TIntegerField(owner, ftSmallint, -32768, 32767)
{
}

const TClassInfo& TWordField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TWordField, TIntegerField>("TWordField").Build();
    return info;
}

TWordField::TWordField(TComponent* owner)
    : TIntegerField(owner, ftWord, 0, 65535)
{
}

const TClassInfo& TAutoIncField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TAutoIncField, TIntegerField>("TAutoIncField").Build();
    return info;
}

TAutoIncField::TAutoIncField(TComponent* owner)
    : TIntegerField(owner, ftAutoInc, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())
{
}

const TClassInfo& TLargeintField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TLargeintField, TIntegerField>("TLargeintField").Build();
    return info;
}

// The limits span the whole 64-bit range, so the range check in ConvertValue cannot fail for this
// field.
TLargeintField::TLargeintField(TComponent* owner)
    : TIntegerField(owner, ftLargeint, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max())
{
}

const TClassInfo& TFloatField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TFloatField, TNumericField>("TFloatField")
        .Boolean("Currency", &TFloatField::Currency, &TFloatField::SetCurrency, false)
        .Integer("Precision", &TFloatField::Precision, &TFloatField::SetPrecision, 15)
        .Build();
    return info;
}

TFloatField::TFloatField(TComponent* owner)
    : TFloatField(owner, ftFloat, false)
{
}

TFloatField::TFloatField(TComponent* owner, TFieldType type, bool currency)
    : TNumericField(owner, type)
    , m_currency(currency)
{
}

Variant TFloatField::ConvertValue(const Variant& value) const
{
    double number = 0;
    switch (value.Type()) {
    case VarType::String:
        if (!TryStrToFloat(value.AsString(), number))
            RaiseConvertError(value.AsString(), "floating point value");
        break;
    case VarType::Integer:
    case VarType::Float:
    case VarType::Boolean:
    case VarType::Date: number = value.AsFloat(); break;
    default: RaiseTypeError("Float");
    }
    // Tested after the switch, so that infinities and NaN are refused whichever type they came
    // from.
    if (!std::isfinite(number))
        RaiseConvertError(FloatToStr(number), "floating point value");
    return Variant(number);
}

void TFloatField::SetTextValue(const std::string& text)
{
    // Blank text clears the field, as for integers; other text is passed on without its
    // surrounding spaces.
    if (Trim(text).empty())
        Clear();
    else
        SetValue(Variant(Trim(text)));
}

std::string TFloatField::PlainText(const Variant& value) const
{
    return FloatToStr(value.AsFloat());
}

const TClassInfo& TCurrencyField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TCurrencyField, TFloatField>("TCurrencyField").Build();
    return info;
}

// Starts with Currency on, unlike the other float fields here.
TCurrencyField::TCurrencyField(TComponent* owner)
    : TFloatField(owner, ftCurrency, true)
{
}

const TClassInfo& TBCDField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TBCDField, TFloatField>("TBCDField").Build();
    return info;
}

TBCDField::TBCDField(TComponent* owner)
    : TFloatField(owner, ftBCD, false)
{
    // Size is the number of decimals kept. ConvertValue reads it at each conversion, so a later
    // change affects new values only.
    SetSize(4);
}

Variant TBCDField::ConvertValue(const Variant& value) const
{
    // The inherited conversion comes first, so text is parsed and non-finite numbers are refused
    // before any rounding.
    const double number = TFloatField::ConvertValue(value).AsFloat();
    const double scale = std::pow(10.0, Size());
    // With Size 4, 1.23456 is scaled to 12345.6, rounded to 12346 and divided back to 1.2346;
    // halves go away from zero. The result is still a double, so it is the closest binary value
    // and not an exact decimal.
    return Variant(std::round(number * scale) / scale);
}

} // namespace plat
