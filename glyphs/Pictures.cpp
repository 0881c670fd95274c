#include "glyphs/Pictures.h"

#include "glyphs/Pictograms.h"

namespace zovaz {

namespace {

// The disabled look the library gives its own strips: the shape in grey
// with a white relief, on the same background.
Raster Disabled(const Raster& normal)
{
    Raster out(normal.Width(), normal.Height());
    for (int y = 0; y < normal.Height(); ++y)
        for (int x = 0; x < normal.Width(); ++x) {
            Rgb p = normal.Pixel(x, y);
            if (p == kOlive)
                continue;
            int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
            if (sum < 384) {
                out.Set(x + 1, y + 1, kWhite);
                out.Set(x, y, kGrey);
            }
        }
    return out;
}

} // namespace

int PictureImageCount(int id)
{
    if (id < 1 || id > kMaxPictureId || (id >= 40 && id <= 43))
        return 0;
    if (id >= 1 && id <= 7)
        return 2; // the toolbar's own buttons bring their disabled look
    if (id == 35)
        return 4; // the cycle button: up, disabled, down, held down
    return 1;
}

std::optional<Raster> DrawPicture(int id)
{
    int count = PictureImageCount(id);
    if (count == 0)
        return std::nullopt;
    Raster normal(kImageSize, kImageSize);
    DrawPictogram(id, normal);
    Raster strip(kImageSize * count, kImageSize);
    strip.Stamp(0, 0, normal);
    if (count >= 2)
        strip.Stamp(kImageSize, 0, Disabled(normal));
    for (int i = 2; i < count; ++i)
        strip.Stamp(kImageSize * i + 1, 1, normal);
    return strip;
}

} // namespace zovaz
