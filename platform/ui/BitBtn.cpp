/*
 * Implements a push button that shows a picture beside its caption. Choosing a kind copies one row
 * of a table into the inherited caption, modal result and default or cancel flags, and draws a
 * small mark into the button's own strip. Painting bundles strip, layout and button state into a
 * TButtonGlyph, which does the drawing. A kind is applied once, at the moment it changes, so
 * setters called later can replace what it brought.
 */
#include "platform/ui/BitBtn.h"

#include "platform/ui/ControlProps.h"

#include <array>

namespace plat {

namespace {

// The names stand in the order of the TBitBtnKind enumerators, as do the rows of kKinds, so a new
// kind needs the same position in all three.
const TTypeInfo& KindTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration(
        "TBitBtnKind", {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry",
                        "bkIgnore", "bkAll"});
    return type;
}

struct KindSpec {
    const char* Caption;
    TModalResult Result;
    TColor Mark;
};

// Indexed by the numeric value of the kind: bkYes is 4 and picks the fifth row, with "&Yes" and
// mrYes.
constexpr std::array<KindSpec, 11> kKinds = {{
    {"", mrNone, clNone},
    {"OK", mrOk, clGreen},
    {"Cancel", mrCancel, clRed},
    {"&Help", mrNone, clBlue},
    {"&Yes", mrYes, clGreen},
    {"&No", mrNo, clRed},
    {"&Close", mrNone, clTeal},
    {"Abort", mrAbort, clRed},
    {"&Retry", mrRetry, clNavy},
    {"&Ignore", mrIgnore, clPurple},
    {"&All", mrAll, clGreen},
}};

// The kind's picture, drawn by us: a tick for saying yes, a cross for no,
// a disc for the rest, on the olive transparent colour.
void PaintKindGlyph(TBitmap& glyph, TBitBtnKind kind)
{
    // A bitmap that already measures 18 by 18 is left as it is by SetSize, so the fill below is
    // what wipes an older mark.
    glyph.SetSize(18, 18);
    TCanvas& c = glyph.Canvas();
    c.Brush().SetColor(clOlive);
    c.FillRect(Bounds(0, 0, 18, 18));
    TColor mark = kKinds[std::size_t(kind)].Mark;
    c.Pen().SetColor(mark);
    c.Pen().SetWidth(3);
    switch (kind) {
    case TBitBtnKind::bkOK:
    case TBitBtnKind::bkYes:
    case TBitBtnKind::bkAll:
        c.MoveTo(3, 9);
        c.LineTo(7, 13);
        c.LineTo(15, 4);
        break;
    case TBitBtnKind::bkCancel:
    case TBitBtnKind::bkNo:
    case TBitBtnKind::bkAbort:
        c.MoveTo(4, 4);
        c.LineTo(14, 14);
        c.MoveTo(14, 4);
        c.LineTo(4, 14);
        break;
    default:
        c.Pen().SetWidth(1);
        c.Brush().SetColor(mark);
        c.Ellipse(Bounds(3, 3, 12, 12));
        break;
    }
}

} // namespace

const TClassInfo& TBitBtn::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TBitBtn, TButton> b("TBitBtn");
        b.Object("Glyph", &TBitBtn::GlyphObject, &TBitBtn::SetGlyph)
            .Ordinal("Kind", &TBitBtn::Kind, &TBitBtn::SetKind, KindTypeInfo(), TBitBtnKind::bkCustom)
            .Ordinal("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout, ButtonLayoutTypeInfo(), TButtonLayout::blGlyphLeft)
            .Integer("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin, -1)
            .Integer("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs, 1)
            .Integer("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing, 4);
        return b.Build();
    }();
    return info;
}

TBitBtn::TBitBtn(TComponent* owner)
    : TButton(owner)
    , m_glyph([this] { Invalidate(); })
{
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    // Setting the same kind again must not overwrite a caption or result changed since.
    if (kind == m_kind)
        return;
    m_kind = kind;
    // Going back to custom keeps the caption, result, flags and picture of the previous kind.
    if (kind == TBitBtnKind::bkCustom)
        return;
    const KindSpec& spec = kKinds[std::size_t(kind)];
    SetCaption(spec.Caption);
    SetModalResult(spec.Result);
    SetDefault(kind == TBitBtnKind::bkOK || kind == TBitBtnKind::bkYes);
    SetCancel(kind == TBitBtnKind::bkCancel || kind == TBitBtnKind::bkNo);
    PaintKindGlyph(m_glyph.Bitmap(), kind);
    // The mark is a single image; a count of 2 left from an earlier strip would cut it into slices
    // 9 pixels wide.
    m_glyph.SetNumGlyphs(1);
    Invalidate();
}

void TBitBtn::Click()
{
    // The table gives this kind mrNone, so the inherited click does not answer the form through
    // it; the form is closed explicitly, after the click has run.
    if (m_kind == TBitBtnKind::bkClose) {
        TButton::Click();
        if (TCustomForm* form = ParentForm())
            form->Close();
        return;
    }
    TButton::Click();
}

void TBitBtn::PaintFace(TCanvas& canvas, const TRect& face)
{
    TButtonGlyph glyph{m_glyph.BitmapObject(), m_glyph.NumGlyphs(), m_layout, m_margin, m_spacing};
    // Disabled wins over pressed, and the state selects the image of the strip.
    TButtonState state = !IsEnabledChain() ? TButtonState::bsDisabled : Pressed() ? TButtonState::bsDown : TButtonState::bsUp;
    canvas.Font().SetColor(Font().Color());
    glyph.Draw(canvas, face, Caption(), state, Color(), IsEnabledChain());
}

} // namespace plat
