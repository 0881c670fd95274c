#pragma once

#include "platform/classes/Persistent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Surface.h"

#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class TPixelFormat { pf1bit, pf24bit };

// A picture of 24-bit pixels with its own canvas. Its transparent colour is,
// unless fixed, the colour of its bottom-left pixel.
class TBitmap : public TPersistent {
    PLAT_CLASS(TBitmap)

    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    int Width() const { return m_surface->Width(); }
    int Height() const { return m_surface->Height(); }
    // Keeps the pixels that still fit; new pixels are white.
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    void SetSize(int width, int height);
    bool Empty() const { return Width() == 0 || Height() == 0; }
    // Drops the picture: the bitmap is empty afterwards.
    void Clear();

    TCanvas& Canvas() { return m_canvas; }
    const ISurface& Image() const { return *m_surface; }

    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    TColor TransparentColor() const;
    // clDefault returns to the automatic colour (the bottom-left pixel).
    void SetTransparentColor(TColor color);

    TPixelFormat PixelFormat() const { return m_pixelFormat; }
    // pf1bit turns every pixel black or white: black stays black (a set bit
    // of a mask), every other colour becomes white.
    void SetPixelFormat(TPixelFormat format);
    bool Monochrome() const { return m_pixelFormat == TPixelFormat::pf1bit; }
    void SetMonochrome(bool monochrome) { SetPixelFormat(monochrome ? TPixelFormat::pf1bit : TPixelFormat::pf24bit); }

    void Assign(const TBitmap& other);
    void Assign(const TPersistent& source) override;
    // Form resources hold pictures as binary "Data": a BMP or PNG file image.
    void DefineProperties(TFiler& filer) override;
    bool LoadFromBytes(const std::vector<std::uint8_t>& data);
    bool LoadFromFile(const std::string& path);
    bool SaveToFile(const std::string& path) const;

    // Tells the owner that the picture changed (after drawing on its canvas).
    void Changed();
    std::function<void()> OnChange;

private:
    std::unique_ptr<ISurface> m_surface;
    TCanvas m_canvas;
    bool m_transparent = false;
    TColor m_transparentColor = clDefault;
    TPixelFormat m_pixelFormat = TPixelFormat::pf24bit;
};

} // namespace plat
