/*
 * Lays out and draws a strip picture together with a caption, and keeps the strip a button owns.
 * Draw measures both parts, lines them up along the axis of the layout, centres each across it,
 * then copies the image for the state and writes the caption. TGlyphStrip gives its callback to
 * the bitmap as well, so changes of the picture and of the image count reach the owner the same
 * way.
 */
#include "platform/ui/ButtonGlyph.h"

#include "platform/rtti/TypeInfo.h"

#include <algorithm>

namespace plat {

const TTypeInfo& ButtonLayoutTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration("TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
    return type;
}

int TButtonGlyph::ImageWidth() const
{
    if (!Glyph || Glyph->Empty())
        return 0;
    // A strip 32 wide with 2 images gives 16. The division drops a remainder, and a count below 1
    // is treated as 1.
    return Glyph->Width() / std::max(NumGlyphs, 1);
}

void TButtonGlyph::Draw(TCanvas& canvas, const TRect& client, const std::string& caption, TButtonState state,
                        TColor face, bool enabled) const
{
    int imageWidth = ImageWidth();
    int imageHeight = imageWidth > 0 ? Glyph->Height() : 0;
    TRect textSize{0, 0, 0, 0};
    // DT_CALCRECT grows the empty rectangle to the size of the text; without a caption it stays
    // zero.
    if (!caption.empty())
        canvas.DrawText(caption, textSize, DT_SINGLELINE | DT_CALCRECT);
    bool horizontal = Layout == TButtonLayout::blGlyphLeft || Layout == TButtonLayout::blGlyphRight;
    // Spacing counts only between two parts, so a lone picture or caption is centred exactly.
    int spacing = imageWidth > 0 && !caption.empty() ? Spacing : 0;
    int total = horizontal ? imageWidth + spacing + textSize.Width() : imageHeight + spacing + textSize.Height();
    int extent = horizontal ? client.Width() : client.Height();
    // Picture 18, spacing 4 and text 30 make 52; in a client width of 75 the group starts at 11
    // and the text at 33. A margin of 0 or more is measured from the left or top in every layout,
    // also when the caption comes first.
    int start = Margin < 0 ? (extent - total) / 2 : Margin;
    int origin = horizontal ? client.Left : client.Top;

    TPoint image;
    TRect text;
    int cx = client.Left + (client.Width() - imageWidth) / 2;
    int cy = client.Top + (client.Height() - imageHeight) / 2;
    int tx = client.Left + (client.Width() - textSize.Width()) / 2;
    int ty = client.Top + (client.Height() - textSize.Height()) / 2;
    switch (Layout) {
    case TButtonLayout::blGlyphLeft:
        image = {origin + start, cy};
        text = Bounds(image.X + imageWidth + spacing, ty, textSize.Width(), textSize.Height());
        break;
    case TButtonLayout::blGlyphRight:
        text = Bounds(origin + start, ty, textSize.Width(), textSize.Height());
        image = {text.Right + spacing, cy};
        break;
    case TButtonLayout::blGlyphTop:
        image = {cx, origin + start};
        text = Bounds(tx, image.Y + imageHeight + spacing, textSize.Width(), textSize.Height());
        break;
    case TButtonLayout::blGlyphBottom:
        text = Bounds(tx, origin + start, textSize.Width(), textSize.Height());
        image = {cx, text.Bottom + spacing};
        break;
    }

    if (imageWidth > 0) {
        // The state's number is its place in the strip: bsDown is 2, so with images 16 wide it is
        // read from x 32.
        int index = int(state);
        if (index >= NumGlyphs)
            index = 0;
        TColor saved = canvas.Brush().Color();
        // BrushCopy puts the brush colour in place of the transparent one, so the brush must carry
        // the face colour for the call.
        canvas.Brush().SetColor(face);
        canvas.BrushCopy(Bounds(image.X, image.Y, imageWidth, imageHeight), *Glyph,
                         Bounds(index * imageWidth, 0, imageWidth, imageHeight), Glyph->TransparentColor());
        canvas.Brush().SetColor(saved);
    }
    if (caption.empty())
        return;
    // SetColor above leaves the brush solid, so the clear style has to be set after the picture is
    // drawn.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    if (!enabled) {
        TColor color = canvas.Font().Color();
        // The light copy, one pixel right and down, goes first so that the grey text lies on top
        // and looks engraved.
        canvas.Font().SetColor(clBtnHighlight);
        TRect shadow = text.Offset(1, 1);
        canvas.DrawText(caption, shadow, DT_SINGLELINE);
        canvas.Font().SetColor(clGrayText);
        canvas.DrawText(caption, text, DT_SINGLELINE);
        canvas.Font().SetColor(color);
        return;
    }
    canvas.DrawText(caption, text, DT_SINGLELINE);
}

TGlyphStrip::TGlyphStrip(std::function<void()> changed)
    : m_bitmap(std::make_unique<TBitmap>())
    , m_changed(std::move(changed))
{
    m_bitmap->OnChange = m_changed;
}

TGlyphStrip::~TGlyphStrip()
{
    m_bitmap->OnChange = nullptr;
}

void TGlyphStrip::SetNumGlyphs(int count)
{
    m_numGlyphs = std::clamp(count, 1, 4);
    m_changed();
}

void TGlyphStrip::SetGlyph(const TBitmap* glyph)
{
    if (glyph)
        m_bitmap->Assign(*glyph);
    else
        m_bitmap->Clear();
    // A 64 by 16 strip holds 4 images, while 40 by 16 keeps the current count. Testing for an
    // empty bitmap first avoids a division by zero.
    if (!m_bitmap->Empty() && m_bitmap->Width() % m_bitmap->Height() == 0)
        SetNumGlyphs(m_bitmap->Width() / m_bitmap->Height());
}

} // namespace plat
