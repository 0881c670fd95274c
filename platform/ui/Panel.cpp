/*
 * Registers and paints two containers, the panel and the group box. Each StaticClass builds its
 * property table on the first call and hands out the same table afterwards. Painting works from
 * the outside in: the panel passes one shrinking rectangle through border and bevels and puts the
 * caption into what is left, while the group box draws its frame first and then cuts a gap for the
 * caption. The group box also answers dialog characters by moving the focus to a child.
 */
#include "platform/ui/Panel.h"

#include "platform/ui/ControlProps.h"

namespace plat {

namespace {

const TTypeInfo& BevelCutTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration("TBevelCut", {"bvNone", "bvLowered", "bvRaised"});
    return type;
}

// Narrows rect in place, one unit per side for each ring drawn, so the caller goes on with the
// area inside the bevel. A width of 2 turns 185 x 41 into 181 x 37. With bvNone, or without a
// surface, rect stays as it was.
void DrawBevel(TCanvas& canvas, TRect& rect, TBevelCut cut, int width)
{
    if (cut == TBevelCut::bvNone || !canvas.Surface())
        return;
    for (int i = 0; i < width; ++i) {
        ThemeState state;
        canvas.Surface()->DrawThemed(cut == TBevelCut::bvRaised ? ThemeElement::PanelRaised : ThemeElement::PanelLowered,
                                     rect, state);
        rect = rect.Inflate(-1, -1);
    }
}

} // namespace

const TClassInfo& TPanel::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TPanel, TCustomControl> b("TPanel");
        // The defaults given here agree with the member initialisers in the header; a change to
        // one needs the same change in the other.
        b.Ordinal("Alignment", &TPanel::Alignment, &TPanel::SetAlignment, AlignmentTypeInfo(), taCenter)
            .Ordinal("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, BevelCutTypeInfo(), TBevelCut::bvNone)
            .Ordinal("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, BevelCutTypeInfo(), TBevelCut::bvRaised)
            .Integer("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1)
            .Integer("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth, 0)
            .Ordinal("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle, BorderStyleTypeInfo(), TBorderStyle::bsNone);
        props::Caption(b);
        props::Appearance(b);
        props::Focus(b, false);
        props::MouseEvents(b);
        b.Event("OnResize", &TWinControl::OnResize, "TNotifyEvent");
        return b.Build();
    }();
    return info;
}

TPanel::TPanel(TComponent* owner)
    : TCustomControl(owner)
{
    SetBounds(0, 0, 185, 41);
}

void TPanel::Paint()
{
    // With a single border, an outer bevel of width 2, a BorderWidth of 3 and no inner bevel, each
    // side loses 1 + 2 + 3 = 6, so a 185 x 41 panel leaves 173 x 29 for the caption.
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(rect);
    if (m_borderStyle == TBorderStyle::bsSingle) {
        canvas.Brush().SetColor(clWindowFrame);
        canvas.FrameRect(rect);
        rect = rect.Inflate(-1, -1);
    }
    DrawBevel(canvas, rect, m_bevelOuter, m_bevelWidth);
    rect = rect.Inflate(-m_borderWidth, -m_borderWidth);
    DrawBevel(canvas, rect, m_bevelInner, m_bevelWidth);
    unsigned flags = DT_SINGLELINE | DT_VCENTER;
    // Left alignment adds no flag, because DT_LEFT is zero.
    flags |= m_alignment == taCenter ? unsigned(DT_CENTER) : m_alignment == taRightJustify ? unsigned(DT_RIGHT) : 0u;
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().SetColor(IsEnabledChain() ? Font().Color() : clGrayText);
    canvas.DrawText(Caption(), rect, flags);
}

const TClassInfo& TGroupBox::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TGroupBox, TCustomControl> b("TGroupBox");
        props::Caption(b);
        props::Appearance(b);
        props::Focus(b, false);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TGroupBox::TGroupBox(TComponent* owner)
    : TCustomControl(owner)
{
    SetBounds(0, 0, 185, 105);
}

void TGroupBox::WndProc(TMessage& message)
{
    // Without a focusable child the message is not marked as handled and goes on to the inherited
    // handler.
    if (message.Msg == CM_DIALOGCHAR && IsAccel(static_cast<unsigned char>(message.WParam)) && CanFocus()) {
        if (TWinControl* first = FindNextControl(nullptr, true, true, false)) {
            first->SetFocus();
            message.Result = 1;
            return;
        }
    }
    TCustomControl::WndProc(message);
}

void TGroupBox::PaintGroupFrame(TCanvas& canvas)
{
    TRect client = ClientRect();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(client);
    // Measured on a fixed sample, so the frame keeps its place whatever the caption says, even
    // when it is empty.
    int textHeight = canvas.TextHeight("Wg");
    // The classic etched frame: a shadow line with a highlight line beside it.
    TRect frame{0, textHeight / 2, client.Right - 1, client.Bottom - 1};
    // The highlight is drawn first so that the shadow wins where the two cross. The frame stops
    // one short of the client's right and bottom edges, which leaves room for the highlight copy
    // shifted by 1.
    canvas.Brush().SetColor(clBtnHighlight);
    canvas.FrameRect(frame.Offset(1, 1));
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FrameRect(frame);
    if (Caption().empty())
        return;
    // Starts with no width; DT_CALCRECT widens it to fit the caption.
    TRect text{8, 0, 8, textHeight};
    canvas.DrawText(Caption(), text, DT_SINGLELINE | DT_CALCRECT);
    canvas.Brush().SetColor(Color());
    // Erases the frame's top line behind the caption, with 2 units to spare on each side: a
    // caption 40 wide covers 8 to 48 and clears 6 to 50.
    canvas.FillRect(text.Inflate(2, 0));
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().SetColor(IsEnabledChain() ? Font().Color() : clGrayText);
    canvas.DrawText(Caption(), text, DT_SINGLELINE);
}

void TGroupBox::Paint()
{
    PaintGroupFrame(Canvas());
}

} // namespace plat
