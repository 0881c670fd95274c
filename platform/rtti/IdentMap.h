#pragma once

#include "platform/rtti/TypeInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct TIdentMapEntry {
    std::int64_t Value;
    const char* Name;
};

// Identifier-to-integer maps of integer types (colours, cursors, character
// sets): a property of such a type takes its identifiers in resources and in
// SetPropValue. RegisterIntegerConsts adds or replaces the map of a type.
// Identifiers compare without regard to case.
void RegisterIntegerConsts(const TTypeInfo& type, std::vector<TIdentMapEntry> map);
bool HasIntegerConsts(const TTypeInfo& type);
bool IdentToInt(const TTypeInfo& type, std::string_view ident, std::int64_t& value);
bool IntToIdent(const TTypeInfo& type, std::int64_t value, std::string& ident);

} // namespace plat
