/*
 * Runs a check box whose mark is a bitmap. The setters record a value and call Invalidate, and
 * Paint later reads state, glyph, alignment and caption together. Mouse clicks and the space key
 * pass through Click, the caption's accelerator goes straight to Toggle, and both end in SetState.
 * CurrentStrip pairs the bitmap of the current state with its image count; the layout functions
 * and Paint all start from it, so they agree on the width of one image.
 */
#include "controls/BtChkBox.h"

#include "controls/BtChkBoxImages.h"
#include "platform/ui/ControlProps.h"

#include <algorithm>

namespace qvx {

using namespace plat;

const TTypeInfo& LeftRightTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration("TLeftRight", {"taLeftJustify", "taRightJustify"});
    return type;
}

const TClassInfo& TBitCheckBox::StaticClass()
{
    using C = TBitCheckBox;
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<C, TCustomControl> b("TBitCheckBox");
        // The defaults given in this chain repeat the member initializers in the header
        // (right-justified, no grayed state, unchecked, one image), so the two have to be changed
        // together.
        b.Ordinal("Alignment", &C::Alignment, &C::SetAlignment, LeftRightTypeInfo(), taRightJustify)
            .Boolean("AllowGrayed", &C::AllowGrayed, &C::SetAllowGrayed, false);
        props::Caption(b);
        props::Appearance(b);
        b.Boolean("Checked", &C::Checked, &C::SetChecked, false)
            .Object("CheckedGlyph", &C::CheckedGlyph, &C::SetCheckedGlyph).Stored(false)
            .Integer("CheckedNumGlyphs", &C::CheckedNumGlyphs, &C::SetCheckedNumGlyphs, 1)
            .Object("GrayedGlyph", &C::GrayedGlyph, &C::SetGrayedGlyph).Stored(false)
            .Integer("GrayedNumGlyphs", &C::GrayedNumGlyphs, &C::SetGrayedNumGlyphs, 1)
            .Ordinal("State", &C::State, &C::SetState, CheckBoxStateTypeInfo(), TCheckBoxState::cbUnchecked)
            .Object("UncheckedGlyph", &C::UncheckedGlyph, &C::SetUncheckedGlyph).Stored(false)
            .Integer("UncheckedNumGlyphs", &C::UncheckedNumGlyphs, &C::SetUncheckedNumGlyphs, 1);
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TBitCheckBox::TBitCheckBox(TComponent* owner)
    : TCustomControl(owner)
    , m_checkedGlyph(std::make_unique<TBitmap>())
    , m_uncheckedGlyph(std::make_unique<TBitmap>())
    , m_grayedGlyph(std::make_unique<TBitmap>())
{
    SetBounds(Left(), Top(), 97, 17);
    SetParentCtl3D(true);
    SetTabStop(true);
    // A null glyph loads the built-in picture, so each state has a bitmap with a real size before
    // anything measures or paints it.
    SetCheckedGlyph(nullptr);
    SetGrayedGlyph(nullptr);
    SetUncheckedGlyph(nullptr);
    SetCheckedNumGlyphs(1);
    SetGrayedNumGlyphs(1);
    SetUncheckedNumGlyphs(1);
}

TBitCheckBox::~TBitCheckBox() = default;

void TBitCheckBox::SetAlignment(TAlignment alignment)
{
    // Centring has no meaning here and is folded into the default before the comparison, so asking
    // for taCenter on a right-justified box neither changes nor repaints it.
    if (alignment == taCenter)
        alignment = taRightJustify;
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    Invalidate();
}

void TBitCheckBox::SetState(TCheckBoxState state)
{
    if (state == m_state)
        return;
    m_state = state;
    Invalidate();
}

void TBitCheckBox::SetChecked(bool checked)
{
    // The grayed state cannot be reached from here, and false also turns a grayed box into an
    // unchecked one.
    SetState(checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

void TBitCheckBox::SetAllowGrayed(bool allow)
{
    if (allow == m_allowGrayed)
        return;
    m_allowGrayed = allow;
    Invalidate();
}

// Fills the existing bitmap instead of replacing the object, so a pointer obtained from a glyph
// getter stays valid.
void TBitCheckBox::AssignGlyph(TBitmap& target, TBitmap* source, const char* builtIn, int& count)
{
    if (source)
        target.Assign(*source);
    else
        LoadCheckBoxImage(target, builtIn);
    // The count is derived only when the width is a whole multiple of the height: 32 x 16 gives 2,
    // and 48 x 16 gives 3, clamped to 2. The built-in 19 x 14 pictures leave a remainder of 5, so
    // they do not touch the count. Testing Empty first keeps a zero height out of the division.
    if (!target.Empty() && target.Width() % target.Height() == 0)
        count = std::clamp(target.Width() / target.Height(), 1, 2);
    Invalidate();
}

void TBitCheckBox::SetCheckedGlyph(TBitmap* glyph)
{
    AssignGlyph(*m_checkedGlyph, glyph, "CHECKED", m_checkedNumGlyphs);
}

void TBitCheckBox::SetGrayedGlyph(TBitmap* glyph)
{
    AssignGlyph(*m_grayedGlyph, glyph, "GRAYED", m_grayedNumGlyphs);
}

void TBitCheckBox::SetUncheckedGlyph(TBitmap* glyph)
{
    AssignGlyph(*m_uncheckedGlyph, glyph, "UNCHECKED", m_uncheckedNumGlyphs);
}

void TBitCheckBox::SetCheckedNumGlyphs(int count)
{
    m_checkedNumGlyphs = std::clamp(count, 1, 2);
    Invalidate();
}

void TBitCheckBox::SetGrayedNumGlyphs(int count)
{
    m_grayedNumGlyphs = std::clamp(count, 1, 2);
    Invalidate();
}

void TBitCheckBox::SetUncheckedNumGlyphs(int count)
{
    m_uncheckedNumGlyphs = std::clamp(count, 1, 2);
    Invalidate();
}

void TBitCheckBox::Toggle()
{
    using enum TCheckBoxState;
    // With grayed allowed the cycle is unchecked, grayed, checked, unchecked. Without it two
    // states alternate, and a box grayed through SetState still moves on to checked.
    SetState(m_state == cbUnchecked && m_allowGrayed ? cbGrayed : m_state == cbChecked ? cbUnchecked : cbChecked);
}

void TBitCheckBox::Click()
{
    // The state changes before the inherited Click, so an event handler reads the new value.
    // Toggle is virtual: an override may refuse the change, and the rest of the click still runs.
    Toggle();
    TCustomControl::Click();
    if (CanFocus())
        SetFocus();
}

void TBitCheckBox::KeyPress(char& key)
{
    // The key is passed by reference, so if the inherited call changes it, the test below sees the
    // changed key.
    TCustomControl::KeyPress(key);
    if (key == ' ')
        Click();
}

void TBitCheckBox::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_DIALOGCHAR:
        // Toggles only if the focus really arrived, because leaving the previous control can fail.
        // Toggle is called directly, so Click and its event do not run. Result 1 and the early
        // return mark the character as handled; one that is not this caption's accelerator goes on
        // to the base class.
        if (IsAccel(static_cast<unsigned char>(message.WParam)) && Enabled() && CanFocus()) {
            SetFocus();
            if (Focused())
                Toggle();
            message.Result = 1;
            return;
        }
        break;
    case CM_CTL3DCHANGED:
        Realign();
        break;
    default:
        break;
    }
    TCustomControl::WndProc(message);
}

// The returned pointer is borrowed from the member that owns the bitmap.
TBitCheckBox::Strip TBitCheckBox::CurrentStrip() const
{
    switch (m_state) {
    case TCheckBoxState::cbUnchecked:
        return {m_uncheckedGlyph.get(), m_uncheckedNumGlyphs};
    case TCheckBoxState::cbChecked:
        return {m_checkedGlyph.get(), m_checkedNumGlyphs};
    default:
        return {m_grayedGlyph.get(), m_grayedNumGlyphs};
    }
}

TRect TBitCheckBox::CaptionRectOn(const TCanvas& canvas) const
{
    Strip strip = CurrentStrip();
    // Only one image of the strip is shown, so a 32-pixel strip with a count of 2 takes 16 pixels.
    // The count cannot be zero, since each place that sets it clamps to 1..2.
    int imageWidth = strip.Glyph->Width() / strip.Count;
    TSize text = canvas.TextExtent(Caption());
    TRect rect;
    // Beside the built-in 19-pixel picture the caption starts at 19 + 4 = 23. On the other side it
    // starts at 1, which leaves a pixel for the focus frame.
    rect.Left = m_alignment == taRightJustify ? imageWidth + 4 : 1;
    rect.Right = rect.Left + text.cx;
    // The measured text includes the ampersand, but DrawText turns it into an underline, so its
    // width comes off again.
    if (Caption().find('&') != std::string::npos)
        rect.Right -= canvas.TextWidth("&");
    // With a client height of 17 and text 13 high, the top is 2 - 2 = 0 and the bottom 0 + 13 + 3
    // = 16. The final intersection cuts off a caption longer than the control.
    rect.Top = (ClientHeight() - text.cy) / 2 - 2;
    rect.Bottom = rect.Top + text.cy + 3;
    return rect.Intersect(ClientRect());
}

TRect TBitCheckBox::CaptionRect() const
{
    // Measures on a canvas of its own that carries the control's font, so the answer does not
    // depend on what Paint last left in Canvas().
    TCanvas measure;
    measure.Font().Assign(Font());
    return CaptionRectOn(measure);
}

TRect TBitCheckBox::PictureRect() const
{
    Strip strip = CurrentStrip();
    int imageWidth = strip.Glyph->Width() / strip.Count;
    int x = m_alignment == taRightJustify ? 0 : ClientWidth() - imageWidth;
    int y = (ClientHeight() - strip.Glyph->Height()) / 2;
    return Bounds(x, y, imageWidth, strip.Glyph->Height());
}

void TBitCheckBox::DrawCaption(TCanvas& canvas, TRect rect)
{
    constexpr unsigned flags = DT_SINGLELINE | DT_VCENTER;
    // Kept for the end of the method, so that the disabled colours do not stay in the canvas font
    // for the next paint.
    TColor fontColor = canvas.Font().Color();
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // A box on a disabled page cannot be changed and must look so.
    if (IsEnabledChain()) {
        canvas.DrawText(Caption(), rect, flags);
    } else {
        if (Ctl3D()) {
            // The highlight copy lies one pixel down and to the right and must be drawn first; the
            // gray text then covers it and leaves only an engraved edge.
            TRect shifted = rect.Offset(1, 1);
            canvas.Font().SetColor(clBtnHighlight);
            canvas.DrawText(Caption(), shifted, flags);
        }
        canvas.Font().SetColor(clGrayText);
        canvas.DrawText(Caption(), rect, flags);
    }
    canvas.Font().SetColor(fontColor);
}

void TBitCheckBox::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());

    TRect caption = CaptionRectOn(canvas);
    DrawCaption(canvas, caption);
    if (Focused()) {
        if (caption.Left > 0)
            --caption.Left;
        if (caption.Top > 0)
            --caption.Top;
        ++caption.Right;
        if (caption.Bottom < Height())
            ++caption.Bottom;
        canvas.DrawFocusRect(caption);
    }

    Strip strip = CurrentStrip();
    TRect picture = PictureRect();
    // The second half of a two-image strip is the disabled picture: in a 32 x 16 strip it starts
    // at x = 16. With a single image the offset stays 0 and a disabled box differs only in its
    // caption.
    int source = !IsEnabledChain() && strip.Count == 2 ? picture.Width() : 0;
    // BrushCopy replaces the strip's transparent colour with the brush colour, so the brush must
    // carry the control's own colour for the picture to blend into the background.
    canvas.Brush().SetColor(Color());
    canvas.BrushCopy(picture, *strip.Glyph, Bounds(source, 0, picture.Width(), picture.Height()),
                     strip.Glyph->TransparentColor());
}

} // namespace qvx
