#pragma once

#include "appserver/storage/Value.h"
#include "platform/core/Variant.h"
#include "platform/db/RecordDeclaration.h"

#include <string>
#include <string_view>
#include <vector>

namespace appsv {

// Between the wire's variants and the database's values. Empty and null
// are null; a text field takes only text, a number field only numbers (or a
// text holding one). Anything else raises plat::EConvertError naming the field.
storage::Value ToStorage(const plat::Variant& value, plat::TColumnKind kind, std::string_view field);
plat::Variant ToVariant(const storage::Value& value);
// A one-dimensional array [0..n-1] of texts.
plat::Variant TextList(const std::vector<std::string>& texts);

} // namespace appsv
