/*
 * Converts single values between plat::Variant and storage::Value. ToStorage checks the variant
 * against the field's column kind and throws on a mismatch, while ToVariant goes by the stored
 * type alone.
 */
#include "appserver/server/VariantValues.h"

#include "platform/core/Exception.h"

namespace appsv {

storage::Value ToStorage(const plat::Variant& value, plat::TColumnKind kind, std::string_view field)
{
    const plat::Variant& v = value.Deref();
    // Tested before the kind, so an empty value becomes null for text and number fields alike.
    if (v.IsClear())
        return nullptr;
    const plat::VarType type = v.Type();
    if (kind == plat::TColumnKind::Text) {
        if (type != plat::VarType::String)
            throw plat::EConvertError("Field " + std::string(field) + " takes text, not " + v.Describe());
        return v.AsString();
    }
    // An Integer also goes through AsFloat, so a number field gets floating point whatever the
    // variant held.
    if (type == plat::VarType::Integer || type == plat::VarType::Float || type == plat::VarType::String)
        return v.AsFloat();
    throw plat::EConvertError("Field " + std::string(field) + " takes a number, not " + v.Describe());
}

plat::Variant ToVariant(const storage::Value& value)
{
    switch (value.Type()) {
    case storage::ValueType::Null: return plat::Variant::Null();
    // A double holds whole numbers exactly up to 2^53 (9,007,199,254,740,992).
    case storage::ValueType::Integer: return plat::Variant(static_cast<double>(value.AsInteger()));
    case storage::ValueType::Float: return plat::Variant(value.AsFloat());
    case storage::ValueType::Text: return plat::Variant(value.AsText());
    }
    return {};
}

plat::Variant TextList(const std::vector<std::string>& texts)
{
    std::vector<plat::Variant> items(texts.begin(), texts.end());
    return plat::Variant::ArrayOf(std::move(items));
}

} // namespace appsv
