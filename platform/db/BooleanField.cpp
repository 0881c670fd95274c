/*
 * Maps between a Boolean and its pair of texts. SetDisplayValues splits the pair once, and both
 * ConvertValue for typed text and GetText for display use the two halves.
 */
#include "platform/db/BooleanField.h"

#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/rtti/ClassBuilder.h"

namespace plat {

const TClassInfo& TBooleanField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TBooleanField, TField>("TBooleanField")
        .String("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues)
        .Build();
    return info;
}

TBooleanField::TBooleanField(TComponent* owner)
    : TField(owner, ftBoolean)
{
}

void TBooleanField::SetDisplayValues(const std::string& values)
{
    const size_t semicolon = values.find(';');
    // Exactly one semicolon is required, but a half may be empty; ConvertValue then never matches
    // that half.
    if (semicolon == std::string::npos || values.find(';', semicolon + 1) != std::string::npos)
        throw EDatabaseError("'" + values + "' is not a valid Boolean display pair: it needs \"TrueText;FalseText\"");
    m_displayValues = values;
    m_trueText = values.substr(0, semicolon);
    m_falseText = values.substr(semicolon + 1);
}

Variant TBooleanField::ConvertValue(const Variant& value) const
{
    if (value.Type() == VarType::String) {
        const std::string text = Trim(value.AsString());
        const bool isTrue = !m_trueText.empty() && StartsText(text, m_trueText) && !text.empty();
        const bool isFalse = !m_falseText.empty() && StartsText(text, m_falseText) && !text.empty();
        // Neither text matching and both matching are refused alike. With "Yes;Yellow", "yes"
        // gives true, "yel" gives false and "ye" is an error.
        if (isTrue == isFalse)
            RaiseConvertError(value.AsString(), "Boolean value");
        return Variant(isTrue);
    }
    if (value.IsArray() || value.IsDispatch())
        RaiseTypeError("Boolean");
    return Variant(value.AsBoolean());
}

std::string TBooleanField::GetText(bool) const
{
    const Variant value = Value();
    if (value.IsClear())
        return {};
    return value.AsBoolean() ? m_trueText : m_falseText;
}

void TBooleanField::SetTextValue(const std::string& text)
{
    // Blank text means null and has to be caught here, because ConvertValue would raise an error
    // for it.
    if (Trim(text).empty())
        Clear();
    else
        SetValue(Variant(text));
}

} // namespace plat
