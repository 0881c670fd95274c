/*
 * Converts values for a text field: arrays and objects go to RaiseTypeError, anything else becomes
 * text cut to the field size.
 */
#include "platform/db/StringField.h"

#include "platform/rtti/ClassBuilder.h"

namespace plat {

const TClassInfo& TStringField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TStringField, TField>("TStringField").Build();
    return info;
}

TStringField::TStringField(TComponent* owner)
    : TField(owner, ftString, 20)
{
}

Variant TStringField::ConvertValue(const Variant& value) const
{
    if (value.IsArray() || value.IsDispatch())
        RaiseTypeError("String");
    std::string text = value.AsString();
    // Size 0 means no limit; with Size 20, a text of 25 bytes keeps its first 20.
    if (Size() > 0 && static_cast<int>(text.size()) > Size())
        text.resize(static_cast<size_t>(Size()));
    return Variant(std::move(text));
}

} // namespace plat
