/*
 * Implements a picture kept in a backend surface, with a canvas that draws on it. The canvas has
 * only a plain pointer to the surface, so SetSize and Assign, which replace the surface, must hand
 * it the new one. Setters and loaders report through Changed, while drawing on the canvas does
 * not, so whoever draws has to call Changed. Loading fills the existing surface and leaves the
 * canvas pointer as it is.
 */
#include "platform/ui/Bitmap.h"

#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/WidgetSet.h"

#include "platform/core/Exception.h"

#include <algorithm>
#include <cctype>

namespace plat {

const TClassInfo& TBitmap::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TBitmap, TPersistent>("TBitmap").Build();
    return info;
}

TBitmap::TBitmap()
    : TBitmap(0, 0)
{
}

// The canvas takes its pointer from m_surface, which must therefore stay declared before m_canvas.
TBitmap::TBitmap(int width, int height)
    : m_surface(WidgetSet().CreateSurface(width, height))
    , m_canvas(m_surface.get())
{
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height())
        return;
    std::unique_ptr<ISurface> resized = WidgetSet().CreateSurface(width, height);
    // Only the overlap is copied: going from 10 by 10 to 20 by 5 keeps 10 by 5 pixels.
    int keepW = std::min(width, Width());
    int keepH = std::min(height, Height());
    if (keepW > 0 && keepH > 0)
        resized->CopyFrom(Bounds(0, 0, keepW, keepH), *m_surface, Bounds(0, 0, keepW, keepH));
    // This destroys the old surface, so the canvas must be given the new pointer before anything
    // draws again.
    m_surface = std::move(resized);
    m_canvas.SetSurface(m_surface.get());
    Changed();
}

void TBitmap::Clear()
{
    SetSize(0, 0);
}

void TBitmap::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    Changed();
}

TColor TBitmap::TransparentColor() const
{
    if (m_transparentColor != clDefault)
        return m_transparentColor;
    // An empty bitmap has no corner pixel to read, so the automatic colour stays clDefault.
    if (Empty())
        return clDefault;
    return m_surface->Pixel(0, Height() - 1);
}

void TBitmap::SetTransparentColor(TColor color)
{
    m_transparentColor = color;
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == m_pixelFormat)
        return;
    m_pixelFormat = format;
    // The reduction overwrites the pixels; switching back to pf24bit changes only the format and
    // does not bring the colours back.
    if (format == TPixelFormat::pf1bit)
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (m_surface->Pixel(x, y) != clBlack)
                    m_surface->SetPixel(x, y, clWhite);
    Changed();
}

void TBitmap::Assign(const TPersistent& source)
{
    // The static type of the dereferenced pointer selects the TBitmap overload, so this does not
    // call itself.
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(&source))
        Assign(*bitmap);
    else
        TPersistent::Assign(source);
}

void TBitmap::DefineProperties(TFiler& filer)
{
    filer.DefineBinaryProperty("Data", [this](const std::vector<std::uint8_t>& data) {
        if (!LoadFromBytes(data))
            throw EConvertError("Bitmap image is not valid");
    });
}

bool TBitmap::LoadFromBytes(const std::vector<std::uint8_t>& data)
{
    // Resources may put the image's length (32 bits, little-endian) before it.
    std::vector<std::uint8_t> image = data;
    if (image.size() > 4) {
        // With 74 bytes that begin 70, 0, 0, 0 the length is 70, which equals 74 - 4, so the
        // prefix is cut off. Without an exact match the data is passed on whole.
        std::uint32_t length = image[0] | (image[1] << 8) | (image[2] << 16) | (std::uint32_t(image[3]) << 24);
        if (length == image.size() - 4)
            image.erase(image.begin(), image.begin() + 4);
    }
    // A failed load returns before the format changes and without a change report.
    if (!m_surface->LoadBytes(image))
        return false;
    m_pixelFormat = TPixelFormat::pf24bit;
    Changed();
    return true;
}

void TBitmap::Assign(const TBitmap& other)
{
    if (&other == this)
        return;
    m_surface = other.m_surface->Clone();
    m_canvas.SetSurface(m_surface.get());
    m_transparent = other.m_transparent;
    m_transparentColor = other.m_transparentColor;
    m_pixelFormat = other.m_pixelFormat;
    Changed();
}

bool TBitmap::LoadFromFile(const std::string& path)
{
    if (!m_surface->Load(path))
        return false;
    m_pixelFormat = TPixelFormat::pf24bit;
    Changed();
    return true;
}

bool TBitmap::SaveToFile(const std::string& path) const
{
    std::string lower = path;
    // The extension is compared in lower case, and a name without .png is saved as BMP. The
    // unsigned char parameter matters because tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const char* format = lower.ends_with(".png") ? "PNG" : "BMP";
    return m_surface->Save(path, format);
}

void TBitmap::Changed()
{
    if (OnChange)
        OnChange();
}

} // namespace plat
