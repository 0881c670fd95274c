/* The glyph library "ZoVazI5": the suite's tool-button pictures by number.
 * Plain C so that any toolchain can build or bind it; see docs/glyphs.md. */
#ifndef ZOVAZI5_H
#define ZOVAZI5_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results of LoadBmp. */
#define ZOVAZ_LOADED 1
#define ZOVAZ_NO_PICTURE 0
#define ZOVAZ_BUFFER_TOO_SMALL (-1)
#define ZOVAZ_FAILED (-2)

/* The highest picture number. */
int32_t GetMaxBmpID(void);

/* Writes picture `id` into the caller's buffer of `capacity` pixels, one
 * uint32_t 0x00RRGGBB per pixel, rows top to bottom, and sets *width and
 * *height. A picture is a strip of square images side by side.
 * ZOVAZ_LOADED: written. ZOVAZ_NO_PICTURE: no picture has that number
 * (*width = *height = 0). ZOVAZ_BUFFER_TOO_SMALL: nothing written; *width and
 * *height give the size needed. ZOVAZ_FAILED: a null width or height. */
int32_t LoadBmp(int32_t id, uint32_t* pixels, size_t capacity, int32_t* width, int32_t* height);

typedef int32_t (*ZoVazGetMaxBmpIDFn)(void);
typedef int32_t (*ZoVazLoadBmpFn)(int32_t id, uint32_t* pixels, size_t capacity, int32_t* width, int32_t* height);

#ifdef __cplusplus
}
#endif

#endif
