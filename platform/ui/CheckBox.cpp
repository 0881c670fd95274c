/*
 * Draws a check box and turns the space key, a left click and the caption's accelerator into state
 * changes. All three call Toggle, which picks the next state from the current one and hands it to
 * SetState. SetState stores the state, asks for a repaint and runs Click, so assignments from code
 * have the same effects as user input.
 */
#include "platform/ui/CheckBox.h"

#include "platform/ui/ControlProps.h"

namespace plat {

const TTypeInfo& CheckBoxStateTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
    return type;
}

const TClassInfo& TCheckBox::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TCheckBox, TWinControl> b("TCheckBox");
        b.Ordinal("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, AlignmentTypeInfo(), taRightJustify)
            .Boolean("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, false);
        props::Caption(b);
        // Reads false for both unchecked and grayed, so it can't carry the full value; State,
        // registered below, does.
        b.Boolean("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false).Stored(false);
        props::Appearance(b);
        b.Ordinal("State", &TCheckBox::State, &TCheckBox::SetState, CheckBoxStateTypeInfo(), TCheckBoxState::cbUnchecked);
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TCheckBox::TCheckBox(TComponent* owner)
    : TWinControl(owner)
{
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
}

void TCheckBox::SetState(TCheckBoxState state)
{
    // Without this test, assigning the current state again would run Click.
    if (state == m_state)
        return;
    m_state = state;
    Invalidate();
    // A state set while loading is not a user action, so it must not run Click.
    if (!HasState(csLoading))
        Click();
}

void TCheckBox::Toggle()
{
    switch (m_state) {
    case TCheckBoxState::cbUnchecked:
        SetState(m_allowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbChecked:
        SetState(TCheckBoxState::cbUnchecked);
        break;
    case TCheckBoxState::cbGrayed:
        SetState(TCheckBoxState::cbChecked);
        break;
    }
}

void TCheckBox::KeyPress(char& key)
{
    TWinControl::KeyPress(key);
    if (key == ' ') {
        Toggle();
        key = 0;
    }
}

void TCheckBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // Decided before the inherited call, so it rests on the pressed state as it was when the
    // button came up. Releasing outside the client area cancels the click.
    bool click = button == TMouseButton::mbLeft && MousePressed() && ClientRect().Contains({x, y});
    TWinControl::MouseUp(button, shift, x, y);
    if (click)
        Toggle();
}

void TCheckBox::WndProc(TMessage& message)
{
    if (message.Msg == CM_DIALOGCHAR) {
        if (IsAccel(static_cast<unsigned char>(message.WParam)) && CanFocus()) {
            SetFocus();
            // Toggles only if the focus really arrived; the message counts as handled either way.
            if (Focused())
                Toggle();
            message.Result = 1;
        }
        return;
    }
    TWinControl::WndProc(message);
}

void TCheckBox::PaintWindow(TCanvas& canvas)
{
    TRect client = ClientRect();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(client);
    constexpr int box = 13;
    bool boxLeft = m_alignment == taRightJustify;
    // At the default width of 97, a box on the right starts at 97 - 13 = 84.
    int boxX = boxLeft ? 0 : client.Width() - box;
    ThemeState state;
    state.Enabled = IsEnabledChain();
    state.Checked = m_state == TCheckBoxState::cbChecked;
    state.Mixed = m_state == TCheckBoxState::cbGrayed;
    state.Focused = Focused();
    if (canvas.Surface())
        canvas.Surface()->DrawThemed(ThemeElement::CheckBox, Bounds(boxX, (client.Height() - box) / 2, box, box), state);
    // This first pass only measures; the size is needed to centre the caption and fit the focus
    // frame round it.
    TRect text{0, 0, 0, 0};
    canvas.DrawText(Caption(), text, DT_SINGLELINE | DT_CALCRECT);
    // 13 + 4 = 17 leaves a gap after the box; 1 leaves room for the focus frame, which reaches one
    // pixel further left.
    int left = boxLeft ? box + 4 : 1;
    TRect caption = Bounds(left, (client.Height() - text.Height()) / 2, text.Width(), text.Height()).Intersect(client);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().SetColor(IsEnabledChain() ? Font().Color() : clGrayText);
    canvas.DrawText(Caption(), caption, DT_SINGLELINE | DT_VCENTER);
    if (Focused() && !Caption().empty())
        canvas.DrawFocusRect(caption.Inflate(1, 1).Intersect(client));
}

} // namespace plat
