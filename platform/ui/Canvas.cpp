/*
 * Draws shapes, pictures and text on a surface with the canvas's pen, brush and font, converting
 * their colours to RGB on the way. Without a surface the drawing calls do nothing, yet text can
 * still be measured. Strings are decoded by the font's charset, and DrawLine is the shared last
 * step that puts a line of text on the surface. DrawText splits and measures before it aligns and
 * draws. A clear brush suppresses fills and text backgrounds, and the pen position is shared by
 * LineTo and TextOut.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/WidgetSet.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {

// Measuring needs a backend even where nothing is drawn.
const ISurface& MeasuringSurface()
{
    // Created at the first measurement without a surface and then kept for the life of the
    // program.
    static std::unique_ptr<ISurface> surface = WidgetSet().CreateSurface(1, 1);
    return *surface;
}

struct TextLine {
    std::u16string Text;
    int Underline = -1; // index of the accelerator character
};

// Removes the accelerator marks and records where the first marked character lands: "Save &&
// E&xit" becomes "Save & Exit" with underline 8. A single & at the very end stays as text.
TextLine StripPrefix(const std::u16string& text, bool prefix)
{
    TextLine line;
    if (!prefix) {
        line.Text = text;
        return line;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            // A doubled & stands for the character itself and marks nothing. The index is taken
            // before the character is appended, so it points at that character.
            if (text[i] != u'&' && line.Underline < 0)
                line.Underline = int(line.Text.size());
        }
        line.Text += text[i];
    }
    return line;
}

std::vector<std::u16string> SplitLines(const std::u16string& text)
{
    // Starting with one line makes empty text count as one empty line; "a\r\nb\n" gives "a", "b"
    // and an empty third line.
    std::vector<std::u16string> lines(1);
    for (char16_t c : text) {
        if (c == u'\r')
            continue;
        if (c == u'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

} // namespace

TCanvas::TCanvas() = default;

TCanvas::TCanvas(ISurface* surface)
    : m_surface(surface)
{
}

TCanvas::~TCanvas() = default;

std::u16string TCanvas::Decode(const std::string& text) const
{
    return DecodeText(text, m_font.Charset());
}

TSize TCanvas::Measure(const std::u16string& text) const
{
    const ISurface& surface = m_surface ? *m_surface : MeasuringSurface();
    return surface.TextExtent(text, Spec());
}

void TCanvas::FillRect(const TRect& rect)
{
    if (m_surface && m_brush.Style() != TBrushStyle::bsClear)
        m_surface->FillRect(rect, ColorToRGB(m_brush.Color()));
}

void TCanvas::FrameRect(const TRect& rect)
{
    if (!m_surface || m_brush.Style() == TBrushStyle::bsClear || rect.IsEmpty())
        return;
    TColor color = ColorToRGB(m_brush.Color());
    m_surface->FillRect({rect.Left, rect.Top, rect.Right, rect.Top + 1}, color);
    // Right and Bottom lie just outside the rectangle, so the last row is Bottom - 1 and the last
    // column Right - 1.
    m_surface->FillRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, color);
    m_surface->FillRect({rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, color);
    m_surface->FillRect({rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, color);
}

void TCanvas::Rectangle(const TRect& rect)
{
    // The interior comes first so that the pen's border lies on top, and a clear pen still leaves
    // the filled area.
    FillRect(rect);
    if (!m_surface || m_pen.Style() == TPenStyle::psClear || rect.IsEmpty())
        return;
    TColor color = ColorToRGB(m_pen.Color());
    int w = m_pen.Width();
    m_surface->FillRect({rect.Left, rect.Top, rect.Right, rect.Top + w}, color);
    // The border grows inwards: with width 3 and Bottom 20 it covers rows 17 to 19.
    m_surface->FillRect({rect.Left, rect.Bottom - w, rect.Right, rect.Bottom}, color);
    m_surface->FillRect({rect.Left, rect.Top, rect.Left + w, rect.Bottom}, color);
    m_surface->FillRect({rect.Right - w, rect.Top, rect.Right, rect.Bottom}, color);
}

void TCanvas::Ellipse(const TRect& rect)
{
    if (!m_surface)
        return;
    m_surface->Ellipse(rect, ColorToRGB(m_pen.Color()), m_pen.Width(), ColorToRGB(m_brush.Color()),
                       m_brush.Style() != TBrushStyle::bsClear);
}

void TCanvas::LineTo(int x, int y)
{
    if (m_surface && m_pen.Style() != TPenStyle::psClear)
        m_surface->Line(m_penPos, {x, y}, ColorToRGB(m_pen.Color()), m_pen.Width(), m_pen.Style() == TPenStyle::psDot);
    // The position moves even when nothing was drawn, so the next line starts at the right place.
    m_penPos = {x, y};
}

// Uses m_surface without a test, so callers must have checked it. The background box is as large
// as the measured line.
void TCanvas::DrawLine(const std::u16string& line, int underline, int x, int y)
{
    TSize size = Measure(line);
    if (m_brush.Style() != TBrushStyle::bsClear)
        m_surface->FillRect(Bounds(x, y, size.cx, size.cy), ColorToRGB(m_brush.Color()));
    FontSpec spec = Spec();
    TColor color = ColorToRGB(m_font.Color());
    m_surface->TextOut(x, y, line, spec, color);
    if (underline >= 0 && underline < int(line.size())) {
        // The marked character is drawn a second time, underlined, at the width of the text before
        // it: for "Exit" with underline 1 that is the width of "E".
        int offset = m_surface->TextExtent(line.substr(0, std::size_t(underline)), spec).cx;
        spec.Underline = true;
        m_surface->TextOut(x + offset, y, line.substr(std::size_t(underline), 1), spec, color);
    }
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    std::u16string decoded = Decode(text);
    if (m_surface)
        DrawLine(decoded, -1, x, y);
    // The pen ends up behind the text; Measure works without a surface, so this holds there too.
    m_penPos = {x + Measure(decoded).cx, y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text)
{
    if (!m_surface)
        return;
    TRect saved = m_surface->Clip();
    // Intersecting with the current clip keeps the text inside limits that were set before this
    // call.
    m_surface->SetClip(rect.Intersect(saved));
    if (m_brush.Style() != TBrushStyle::bsClear)
        m_surface->FillRect(rect, ColorToRGB(m_brush.Color()));
    TBrushStyle style = m_brush.Style();
    // The whole rectangle is already filled, so the brush is cleared to keep DrawLine from filling
    // its own box, and the style is put back afterwards.
    m_brush.SetStyle(TBrushStyle::bsClear);
    DrawLine(Decode(text), -1, x, y);
    m_brush.SetStyle(style);
    m_surface->SetClip(saved);
}

TSize TCanvas::TextExtent(const std::string& text) const
{
    return Measure(Decode(text));
}

int TCanvas::DrawText(const std::string& text, TRect& rect, unsigned flags)
{
    std::u16string decoded = Decode(text);
    bool prefix = !(flags & DT_NOPREFIX);
    std::vector<TextLine> lines;
    if (flags & DT_SINGLELINE) {
        std::u16string flat;
        // Line breaks are dropped, not replaced: "a\nb" becomes "ab". DT_WORDBREAK has no effect
        // on this branch.
        for (char16_t c : decoded)
            if (c != u'\r' && c != u'\n')
                flat += c;
        lines.push_back(StripPrefix(flat, prefix));
    } else {
        for (const auto& raw : SplitLines(decoded)) {
            TextLine line = StripPrefix(raw, prefix);
            if (!(flags & DT_WORDBREAK)) {
                lines.push_back(line);
                continue;
            }
            // Break at the last space that still fits, or inside a word too long for a line.
            std::u16string rest = line.Text;
            // Counts the characters already moved to earlier pieces, to turn the accelerator's
            // index in the whole line into one in the current piece.
            int consumed = 0;
            // A blank line still needs an entry, or it would take up no height.
            if (rest.empty())
                lines.push_back({});
            while (!rest.empty()) {
                std::size_t fit = rest.size();
                // Stops at one character even if that is too wide, so each round consumes
                // something and the loop ends.
                while (fit > 1 && Measure(rest.substr(0, fit)).cx > rect.Width())
                    --fit;
                if (fit < rest.size()) {
                    // The search includes the first character that does not fit, so a word ending
                    // exactly at the edge stays whole. If "one two" fits in "one two three", fit
                    // is 7, the space at 7 is found and the piece becomes "one two " with "three"
                    // left over. A space at index 0 is ignored, and the word is then cut.
                    std::size_t space = rest.rfind(u' ', fit);
                    if (space != std::u16string::npos && space > 0)
                        fit = space + 1;
                }
                // Index 10 with 8 characters consumed gives 2; a mark that falls outside the piece
                // becomes -1.
                int underline = line.Underline - consumed;
                lines.push_back({rest.substr(0, fit), underline >= 0 && underline < int(fit) ? underline : -1});
                rest.erase(0, fit);
                consumed += int(fit);
            }
        }
    }
    // The fixed sample gives each line the same height, whatever letters it holds.
    int lineHeight = Measure(u"Wg").cy;
    int height = lineHeight * int(lines.size());
    int width = 0;
    for (const auto& line : lines)
        width = std::max(width, Measure(line.Text).cx);
    // Measuring only changes Right and Bottom and returns before the surface test, so it also
    // works on a canvas without one.
    if (flags & DT_CALCRECT) {
        rect.Right = rect.Left + width;
        rect.Bottom = rect.Top + height;
        return height;
    }
    if (!m_surface)
        return height;
    int top = rect.Top;
    if (flags & DT_SINGLELINE) {
        // Text 13 high in a rectangle 25 high starts 6 below its top. Text laid out as several
        // lines starts at the top whatever these flags say.
        if (flags & DT_VCENTER)
            top = rect.Top + (rect.Height() - height) / 2;
        else if (flags & DT_BOTTOM)
            top = rect.Bottom - height;
    }
    TRect saved = m_surface->Clip();
    if (!(flags & DT_NOCLIP))
        m_surface->SetClip(rect.Intersect(saved));
    // Each line is measured and aligned by itself, so centred lines of different length each sit
    // in the middle.
    for (const auto& line : lines) {
        int lineWidth = Measure(line.Text).cx;
        int left = rect.Left;
        if (flags & DT_CENTER)
            left = rect.Left + (rect.Width() - lineWidth) / 2;
        else if (flags & DT_RIGHT)
            left = rect.Right - lineWidth;
        DrawLine(line.Text, line.Underline, left, top);
        top += lineHeight;
    }
    m_surface->SetClip(saved);
    return height;
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    if (!m_surface || rect.IsEmpty())
        return;
    auto invert = [this](int x, int y) {
        TColor c = m_surface->Pixel(x, y);
        // Flipping all 24 colour bits makes the drawing its own inverse: the same rectangle drawn
        // again restores the pixels, provided nothing changed between.
        if (c != clNone)
            m_surface->SetPixel(x, y, c ^ 0xFFFFFF);
    };
    for (int x = rect.Left; x < rect.Right; ++x) {
        // Dots fall where x + y is even on all four edges, so the pattern runs on around the
        // corners.
        if (((x + rect.Top) & 1) == 0)
            invert(x, rect.Top);
        // In a rectangle one row high the top and bottom edge coincide; without the first test the
        // dots would be flipped twice and vanish.
        if (rect.Bottom - 1 > rect.Top && ((x + rect.Bottom - 1) & 1) == 0)
            invert(x, rect.Bottom - 1);
    }
    // The corner rows are left out because the horizontal edges have already covered them.
    for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        if (((rect.Left + y) & 1) == 0)
            invert(rect.Left, y);
        if (rect.Right - 1 > rect.Left && ((rect.Right - 1 + y) & 1) == 0)
            invert(rect.Right - 1, y);
    }
}

TColor TCanvas::Pixel(int x, int y) const
{
    return m_surface ? m_surface->Pixel(x, y) : clNone;
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    if (m_surface)
        m_surface->SetPixel(x, y, ColorToRGB(color));
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    if (!m_surface || bitmap.Empty())
        return;
    if (!bitmap.Transparent()) {
        m_surface->CopyFrom(Bounds(x, y, bitmap.Width(), bitmap.Height()), bitmap.Image(),
                            Bounds(0, 0, bitmap.Width(), bitmap.Height()));
        return;
    }
    // Pixels are compared one by one, and those of the transparent colour are skipped so that what
    // lies beneath stays visible.
    TColor transparent = ColorToRGB(bitmap.TransparentColor());
    for (int by = 0; by < bitmap.Height(); ++by)
        for (int bx = 0; bx < bitmap.Width(); ++bx) {
            TColor c = bitmap.Image().Pixel(bx, by);
            if (c != transparent)
                m_surface->SetPixel(x + bx, y + by, c);
        }
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap)
{
    if (m_surface && !bitmap.Empty())
        m_surface->CopyFrom(dest, bitmap.Image(), Bounds(0, 0, bitmap.Width(), bitmap.Height()));
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect)
{
    if (m_surface && source.m_surface)
        m_surface->CopyFrom(dest, *source.m_surface, sourceRect);
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& source, const TRect& sourceRect, TColor transparent)
{
    if (!m_surface || source.Empty() || sourceRect.IsEmpty())
        return;
    // The colour is replaced in a temporary copy, which leaves the source bitmap unchanged. Unlike
    // Draw, the result covers the destination completely, with the brush colour where the picture
    // was transparent.
    std::unique_ptr<ISurface> part = WidgetSet().CreateSurface(sourceRect.Width(), sourceRect.Height());
    part->CopyFrom(Bounds(0, 0, sourceRect.Width(), sourceRect.Height()), source.Image(), sourceRect);
    TColor from = ColorToRGB(transparent);
    TColor to = ColorToRGB(m_brush.Color());
    for (int y = 0; y < part->Height(); ++y)
        for (int x = 0; x < part->Width(); ++x)
            if (part->Pixel(x, y) == from)
                part->SetPixel(x, y, to);
    // Copying after the replacement means that any scaling to the destination works on the final
    // colours.
    m_surface->CopyFrom(dest, *part, Bounds(0, 0, part->Width(), part->Height()));
}

void TCanvas::FillMasked(int x, int y, const TBitmap& mask, TColor color)
{
    if (!m_surface || mask.Empty())
        return;
    TColor rgb = ColorToRGB(color);
    for (int my = 0; my < mask.Height(); ++my)
        for (int mx = 0; mx < mask.Width(); ++mx)
            if (mask.Image().Pixel(mx, my) == clBlack)
                m_surface->SetPixel(x + mx, y + my, rgb);
}

TRect TCanvas::ClipRect() const
{
    return m_surface ? m_surface->Clip() : TRect{};
}

} // namespace plat
