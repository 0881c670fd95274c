/*
 * Declares the Qt surface and the colour, font and text conversions that other Qt code here
 * shares. Drawing goes through one painter opened when first needed, while pixel access and
 * changes of size, origin or clip close it. Reading methods are const yet may have to close it
 * too, which is why the painter is mutable.
 */
#pragma once

#include "platform/ui/Surface.h"
#include "platform/ui/qt/QtTextMeasurer.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace plat::qt {

QColor ToQColor(TColor rgb);
TColor FromQColor(const QColor& color);
QFont ToQFont(const FontSpec& font);
QString ToQString(const std::u16string& text);

// An ISurface on a 24-bit QImage. One painter stays open between drawing
// calls and is closed before pixels are read or written directly.
class QtSurface final : public ISurface {
public:
    QtSurface(int width, int height);
    explicit QtSurface(QImage image);
    ~QtSurface() override;

    int Width() const override { return m_image.width(); }
    int Height() const override { return m_image.height(); }
    void SetSize(int width, int height) override;

    void SetOrigin(TPoint origin) override;
    TPoint Origin() const override { return m_origin; }
    void SetClip(const TRect& clip) override;
    void ClearClip() override;
    TRect Clip() const override;

    TColor Pixel(int x, int y) const override;
    void SetPixel(int x, int y, TColor color) override;
    void FillRect(const TRect& rect, TColor color) override;
    void Line(TPoint from, TPoint to, TColor color, int width, bool dotted) override;
    void Ellipse(const TRect& rect, TColor pen, int penWidth, TColor brush, bool fill) override;
    TSize TextExtent(const std::u16string& text, const FontSpec& font) const override;
    void TextOut(int x, int y, const std::u16string& text, const FontSpec& font, TColor color) override;
    void CopyFrom(const TRect& dest, const ISurface& source, const TRect& sourceRect) override;
    void DrawThemed(ThemeElement element, const TRect& rect, const ThemeState& state) override;

    std::unique_ptr<ISurface> Clone() const override;
    bool Load(const std::string& path) override;
    bool LoadBytes(const std::vector<std::uint8_t>& data) override;
    bool Save(const std::string& path, const char* format) const override;

    // Closes the painter before returning, so the pixels are complete. The reference is to the
    // surface's own image, so later drawing changes what it shows.
    const QImage& Image() const;

private:
    QPainter& Painter();
    void EndPainting() const;
    bool Inside(int x, int y) const;

    QImage m_image;
    // Declared after the image it draws on, so it is destroyed first.
    mutable std::unique_ptr<QPainter> m_painter;
    // Mutable because measuring from the const TextExtent() fills its caches.
    mutable QtTextMeasurer m_measurer;
    TPoint m_origin;
    bool m_clipped = false;
    // Counts only while m_clipped is set; ClearClip() leaves the old rectangle here.
    TRect m_clip;
};

} // namespace plat::qt
