/*
 * Loads a shared library at run time and copies its numbered pictures into bitmaps. The process's
 * one binding lives in a function-local static; BindGlyphLibrary must have run before GlyphLibrary
 * is called, whereas BoundGlyphLibrary answers null without one. Pointers and references got from
 * either end with the next successful bind or with an unbind.
 */
#include "controls/GlyphLibrary.h"

#include "platform/core/Exception.h"
#include "platform/ui/Bitmap.h"

#include <vector>

namespace qvx {

namespace {

std::unique_ptr<TGlyphLibrary>& Binding()
{
    static std::unique_ptr<TGlyphLibrary> binding;
    return binding;
}

} // namespace

TGlyphLibrary::TGlyphLibrary(std::string libraryName)
    : m_libraryName(std::move(libraryName))
{
    if (!m_library.Load(m_libraryName))
        throw plat::Exception("Load Library " + m_libraryName + " Error!");
    m_getMaxBmpID = m_library.SymbolAs<ZoVazGetMaxBmpIDFn>("GetMaxBmpID");
    m_loadBmp = m_library.SymbolAs<ZoVazLoadBmpFn>("LoadBmp");
    if (!m_getMaxBmpID || !m_loadBmp)
        throw plat::Exception("Get Library Procedure Address Error!");
}

int TGlyphLibrary::GetMaxBmpID() const
{
    return m_getMaxBmpID();
}

bool TGlyphLibrary::LoadBmp(plat::TBitmap& bitmap, int id) const
{
    // One picture of the usual size fits at once; a larger one says its size.
    std::vector<std::uint32_t> pixels(64 * 16);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t result = m_loadBmp(id, pixels.data(), pixels.size(), &width, &height);
    // The first call has left the needed size in width and height, so the buffer grows to it and
    // the picture is asked for again. A side above 4096 is not allocated for; its result falls
    // through to the exception below.
    if (result == ZOVAZ_BUFFER_TOO_SMALL && width > 0 && height > 0 && width <= 4096 && height <= 4096) {
        pixels.resize(std::size_t(width) * std::size_t(height));
        result = m_loadBmp(id, pixels.data(), pixels.size(), &width, &height);
    }
    if (result == ZOVAZ_NO_PICTURE)
        return false;
    // The size check also keeps the copy loop inside the buffer.
    if (result != ZOVAZ_LOADED || width <= 0 || height <= 0
        || std::size_t(width) * std::size_t(height) > pixels.size())
        throw plat::Exception(m_libraryName + ": picture " + std::to_string(id) + " could not be read (result "
                              + std::to_string(result) + ")");
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows follow one another without gaps: in a picture 16 wide, pixel (3, 2) is at 2 *
            // 16 + 3 = 35.
            std::uint32_t p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            bitmap.Canvas().SetPixel(x, y, plat::RGB(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)));
        }
    bitmap.Changed();
    return true;
}

TGlyphLibrary* BoundGlyphLibrary()
{
    return Binding().get();
}

TGlyphLibrary& GlyphLibrary()
{
    if (!Binding())
        throw plat::Exception("Glyph library not bound");
    return *Binding();
}

void BindGlyphLibrary(const std::string& libraryName)
{
    // The new binding is complete before the assignment, so a throwing constructor leaves the
    // static untouched.
    Binding() = std::make_unique<TGlyphLibrary>(libraryName);
}

void UnbindGlyphLibrary()
{
    Binding().reset();
}

} // namespace qvx
