#pragma once

#include "platform/rtti/TypeInfo.h"

#include <cstdint>

namespace plat {

// Horizontal placement of a text; text controls and dataset fields share it.
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

const TTypeInfo& AlignmentTypeInfo(); // "TAlignment"

} // namespace plat
