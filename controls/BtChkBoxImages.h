#pragma once

#include <string_view>

namespace plat {
class TBitmap;
}

namespace qvx {

// The check box's built-in pictures "CHECKED", "GRAYED" and "UNCHECKED":
// 19 x 14 pixels in the 16 standard colours on an olive background, which is
// also their transparent colour (the bottom-left pixel). Fills the bitmap and
// answers true, or answers false for another name.
bool LoadCheckBoxImage(plat::TBitmap& bitmap, std::string_view name);

} // namespace qvx
