/* Another build of the glyph library: five pictures of other strip sizes,
 * number 3 failing and number 4 missing. */
#include "glyphs/ZoVazI5.h"

__attribute__((visibility("default"))) int32_t GetMaxBmpID(void)
{
    return 5;
}

__attribute__((visibility("default"))) int32_t LoadBmp(int32_t id, uint32_t* pixels, size_t capacity, int32_t* width,
                                                       int32_t* height)
{
    static const int32_t widths[] = {0, 64, 32, 0, 0, 16};
    if (!width || !height || id == 3)
        return ZOVAZ_FAILED;
    *width = 0;
    *height = 0;
    if (id < 1 || id > 5 || id == 4)
        return ZOVAZ_NO_PICTURE;
    *width = widths[id];
    *height = 16;
    if (!pixels || capacity < (size_t)(*width * 16))
        return ZOVAZ_BUFFER_TOO_SMALL;
    for (int32_t i = 0; i < *width * 16; ++i)
        pixels[i] = (i % *width) < 8 ? 0x00FF0000u : 0x00808000u;
    return ZOVAZ_LOADED;
}
