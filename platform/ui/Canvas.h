#pragma once

#include "platform/ui/Brush.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Pen.h"
#include "platform/ui/Surface.h"

#include <string>

namespace plat {

class TBitmap;

// Flags of TCanvas::DrawText.
enum : unsigned {
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_NOCLIP = 0x0100,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
};

// Drawing with a font, a brush and a pen on one surface (a bitmap, or a
// window while it paints). Texts are bytes decoded by the font's character
// set. Without a surface drawing does nothing and measuring still works.
class TCanvas {
public:
    TCanvas();
    explicit TCanvas(ISurface* surface);
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    TBrush& Brush() { return m_brush; }
    TPen& Pen() { return m_pen; }
    ISurface* Surface() const { return m_surface; }
    void SetSurface(ISurface* surface) { m_surface = surface; }

    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void Rectangle(const TRect& rect);
    void Ellipse(const TRect& rect);
    void MoveTo(int x, int y) { m_penPos = {x, y}; }
    void LineTo(int x, int y);
    TPoint PenPos() const { return m_penPos; }

    void TextOut(int x, int y, const std::string& text);
    // Draws text clipped to rect, starting at (x, y).
    void TextRect(const TRect& rect, int x, int y, const std::string& text);
    TSize TextExtent(const std::string& text) const;
    int TextWidth(const std::string& text) const { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) const { return TextExtent(text).cy; }
    // Lays out and draws text in rect by the DT_ flags; with DT_CALCRECT only
    // measures, setting rect's right and bottom. Returns the text height.
    int DrawText(const std::string& text, TRect& rect, unsigned flags);
    // The inverted dotted frame of the focused control; drawing it twice removes it.
    void DrawFocusRect(const TRect& rect);

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // Draws the bitmap at (x, y); a transparent bitmap leaves its transparent colour out.
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const TRect& dest, const TBitmap& bitmap);
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
    // Copies a part of the bitmap with every pixel of colour `transparent`
    // replaced by the brush colour.
    void BrushCopy(const TRect& dest, const TBitmap& source, const TRect& sourceRect, TColor transparent);
    // Paints `color` wherever the one-bit mask has a set (black) pixel.
    void FillMasked(int x, int y, const TBitmap& mask, TColor color);

    TRect ClipRect() const;

private:
    std::u16string Decode(const std::string& text) const;
    FontSpec Spec() const { return m_font.Spec(); }
    TSize Measure(const std::u16string& text) const;
    void DrawLine(const std::u16string& line, int underline, int x, int y);

    ISurface* m_surface = nullptr;
    TFont m_font;
    TBrush m_brush;
    TPen m_pen;
    TPoint m_penPos;
};

} // namespace plat
