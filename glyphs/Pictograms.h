#pragma once

#include "glyphs/Raster.h"

namespace zovaz {

// Draws the 16 x 16 pictogram of an assigned picture number (1 to 39 and 44
// to 101) on a raster of that size.
void DrawPictogram(int id, Raster& r);

} // namespace zovaz
