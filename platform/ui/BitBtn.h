#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonGlyph.h"

#include <memory>

namespace plat {

enum class TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

// A push button with a picture strip (normal, disabled, down, exclusive).
// A kind other than custom brings its caption, modal result, default or
// cancel role and a picture of its own.
class TBitBtn : public TButton {
    PLAT_CLASS(TBitBtn)

    explicit TBitBtn(TComponent* owner);

    TBitmap& Glyph() { return m_glyph.Bitmap(); }
    TBitmap* GlyphObject() const { return m_glyph.BitmapObject(); }
    void SetGlyph(TBitmap* glyph) { m_glyph.SetGlyph(glyph); }
    int NumGlyphs() const { return m_glyph.NumGlyphs(); }
    void SetNumGlyphs(int count) { m_glyph.SetNumGlyphs(count); }
    TBitBtnKind Kind() const { return m_kind; }
    void SetKind(TBitBtnKind kind);
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout layout) { m_layout = layout; Invalidate(); }
    int Margin() const { return m_margin; }
    void SetMargin(int margin) { m_margin = margin; Invalidate(); }
    int Spacing() const { return m_spacing; }
    void SetSpacing(int spacing) { m_spacing = spacing; Invalidate(); }

    void Click() override;

protected:
    void PaintFace(TCanvas& canvas, const TRect& face) override;

private:
    TGlyphStrip m_glyph;
    TBitBtnKind m_kind = TBitBtnKind::bkCustom;
    TButtonLayout m_layout = TButtonLayout::blGlyphLeft;
    int m_margin = -1;
    int m_spacing = 4;
};

} // namespace plat
