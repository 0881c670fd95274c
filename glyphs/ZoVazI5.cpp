/*
 * Gives C callers the drawn pictures as plain pixel data: a first call with a null buffer fetches
 * the size, and a second with enough room fetches the pixels.
 */
#include "glyphs/ZoVazI5.h"

#include "glyphs/Pictures.h"

#include <algorithm>

#define ZOVAZ_EXPORT extern "C" __attribute__((visibility("default")))

ZOVAZ_EXPORT int32_t GetMaxBmpID(void)
{
    return zovaz::kMaxPictureId;
}

ZOVAZ_EXPORT int32_t LoadBmp(int32_t id, uint32_t* pixels, size_t capacity, int32_t* width, int32_t* height)
{
    // Both are written through below, so they are checked first.
    if (!width || !height)
        return ZOVAZ_FAILED;
    *width = 0;
    *height = 0;
    std::optional<zovaz::Raster> picture = zovaz::DrawPicture(id);
    if (!picture)
        return ZOVAZ_NO_PICTURE;
    *width = picture->Width();
    *height = picture->Height();
    const auto& data = picture->Pixels();
    if (!pixels || capacity < data.size())
        return ZOVAZ_BUFFER_TOO_SMALL;
    std::copy(data.begin(), data.end(), pixels);
    return ZOVAZ_LOADED;
}
