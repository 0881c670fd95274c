#pragma once

#include "platform/classes/Alignment.h"
#include "platform/rtti/TypeInfo.h"

#include <cstdint>

namespace plat {

// Integer types whose values resources and SetPropValue name by identifier
// (clBtnFace, crHandPoint, GB2312_CHARSET); each registers its identifiers
// the first time it is asked for.
const TTypeInfo& ColorTypeInfo(); // "TColor"
const TTypeInfo& CursorTypeInfo(); // "TCursor"
const TTypeInfo& FontCharsetTypeInfo(); // "TFontCharset"
const TTypeInfo& FontStylesTypeInfo(); // "TFontStyles": set of fsBold, fsItalic, fsUnderline, fsStrikeOut

using TCursor = int;
enum : int {
    crDefault = 0,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crHourGlass = -11,
    crNo = -18,
    crHandPoint = -21,
};

} // namespace plat
