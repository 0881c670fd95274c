#pragma once

#include "platform/core/Variant.h"

namespace plat {

// Orders field values: empty and null first, then numbers, Booleans and
// dates by value (across those types), then texts by their bytes (or by
// CompareText). Arrays and objects compare equal to each other.
int CompareValues(const Variant& a, const Variant& b, bool caseInsensitive = false);
inline bool SameValue(const Variant& a, const Variant& b) { return CompareValues(a, b) == 0; }

} // namespace plat
