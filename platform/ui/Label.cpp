/*
 * Draws a caption and sizes the control to its text. Setters that affect the size, and the text
 * and font messages, lead to AdjustBounds, which measures with the same TextFlags that Paint draws
 * with, so both break the lines alike. Nothing is measured while the label loads; Loaded does it
 * afterwards. An accelerator key is answered in WndProc by moving the focus to another control.
 */
#include "platform/ui/Label.h"

#include "platform/ui/ControlProps.h"

namespace plat {

namespace {

const TTypeInfo& TextLayoutTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
    return type;
}

} // namespace

const TClassInfo& TLabel::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TLabel, TGraphicControl> b("TLabel");
        b.Ordinal("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, AlignmentTypeInfo(), taLeftJustify)
            .Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true);
        props::Caption(b);
        props::Appearance(b);
        b.Object("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl)
            .Ordinal("Layout", &TLabel::Layout, &TLabel::SetLayout, TextLayoutTypeInfo(), TTextLayout::tlTop)
            .Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true)
            .Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false)
            .Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TLabel::TLabel(TComponent* owner)
    : TGraphicControl(owner)
{
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetFocusControl(TWinControl* control)
{
    m_focusControl = control;
    // Asks to be told when the control is destroyed, so that Notification can drop the pointer.
    if (control)
        control->FreeNotification(this);
}

void TLabel::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == m_focusControl)
        m_focusControl = nullptr;
}

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    // AdjustBounds does nothing while csLoading is set, so it has to run now, after the base class
    // has ended loading.
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout layout)
{
    m_layout = layout;
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool wordWrap)
{
    m_wordWrap = wordWrap;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool show)
{
    m_showAccelChar = show;
    AdjustBounds();
    Invalidate();
}

unsigned TLabel::TextFlags() const
{
    unsigned flags = m_wordWrap ? unsigned(DT_WORDBREAK) : 0u;
    if (!m_showAccelChar)
        flags |= DT_NOPREFIX;
    if (m_alignment == taCenter)
        flags |= DT_CENTER;
    else if (m_alignment == taRightJustify)
        flags |= DT_RIGHT;
    return flags;
}

void TLabel::AdjustBounds()
{
    if (!m_autoSize || HasState(csLoading))
        return;
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    // With word wrap the present width limits the lines and only the height is found; otherwise a
    // width of 0 lets the text set both.
    TRect r{0, 0, m_wordWrap ? Width() : 0, 0};
    // A blank stands in for an empty caption, so the label keeps the height of one line.
    canvas.DrawText(Caption().empty() ? std::string(" ") : Caption(), r, TextFlags() | DT_CALCRECT);
    int left = Left();
    // Without word wrap, a label at 10 that shrinks from 65 to 40 moves to 35 when right
    // justified, keeping its right edge at 75, and to 22 when centred.
    if (m_alignment == taRightJustify)
        left += Width() - r.Width();
    else if (m_alignment == taCenter)
        left += (Width() - r.Width()) / 2;
    SetBounds(left, Top(), m_wordWrap ? Width() : r.Width(), r.Height());
}

void TLabel::Paint()
{
    TCanvas& canvas = Canvas();
    TRect client = ClientRect();
    if (!m_transparent) {
        canvas.Brush().SetColor(Color());
        canvas.FillRect(client);
    }
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    unsigned flags = TextFlags();
    TRect text = client;
    if (m_layout != TTextLayout::tlTop) {
        // DT_VCENTER works for single lines only, so the text is measured and moved down: 17 high
        // in 50 leaves 33, which gives 16 for tlCenter and 33 for tlBottom.
        TRect measured = client;
        canvas.DrawText(Caption(), measured, flags | DT_CALCRECT);
        int offset = client.Height() - measured.Height();
        text.Top += m_layout == TTextLayout::tlCenter ? offset / 2 : offset;
    }
    // Disabled text is drawn twice, a light copy one pixel down and right and then the grey one
    // over it, which gives an etched look.
    if (!IsEnabledChain()) {
        canvas.Font().SetColor(clBtnHighlight);
        TRect shadow = text.Offset(1, 1);
        canvas.DrawText(Caption(), shadow, flags);
        canvas.Font().SetColor(clGrayText);
    }
    canvas.DrawText(Caption(), text, flags);
}

void TLabel::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_DIALOGCHAR:
        if (m_focusControl && m_showAccelChar && IsAccel(static_cast<unsigned char>(message.WParam))
            && m_focusControl->CanFocus()) {
            m_focusControl->SetFocus();
            message.Result = 1;
        }
        // Not passed on to the base class, whether or not the key matched.
        return;
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        AdjustBounds();
        break;
    default:
        break;
    }
    TGraphicControl::WndProc(message);
}

} // namespace plat
