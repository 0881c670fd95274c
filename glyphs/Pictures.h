#pragma once

#include "glyphs/Raster.h"

#include <optional>

namespace zovaz {

constexpr int kMaxPictureId = 101;
// Every image of a strip is this many pixels square.
constexpr int kImageSize = 16;

// The picture of that number: a strip of square images (normal first, then
// disabled and further button states where the picture has them); none for 0,
// the unassigned 40 to 43 and numbers past the last.
std::optional<Raster> DrawPicture(int id);

// How many images the strip of that picture holds (0 when there is none).
int PictureImageCount(int id);

} // namespace zovaz
