/*
 * Implements a push button that turns Space, dialog keys and accelerators into Click, which stores
 * the button's modal result in its form and then runs the inherited click. The mouse handlers here
 * only track the pressed flag and pass the event on. The default look depends on which control of
 * the form has the focus, so focus changes repaint the whole form. PaintWindow draws background,
 * frame and focus mark and leaves the contents to PaintFace, which derived buttons can replace.
 */
#include "platform/ui/Button.h"

#include "platform/ui/ControlProps.h"

namespace plat {

const TClassInfo& TButton::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TButton, TWinControl> b("TButton");
        b.Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel, false)
            .Boolean("Default", &TButton::Default, &TButton::SetDefault, false)
            .Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, 0);
        props::Caption(b);
        props::Appearance(b);
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TButton::TButton(TComponent* owner)
    : TWinControl(owner)
{
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

void TButton::SetDefault(bool value)
{
    m_default = value;
    if (TCustomForm* form = ParentForm())
        form->Invalidate();
}

bool TButton::IsActive() const
{
    if (Focused())
        return true;
    if (!m_default)
        return false;
    const TCustomForm* form = ParentForm();
    // The cast of a null pointer gives null, so the default button also counts as active while
    // nothing on the form has the focus, or without a form at all.
    return !form || !dynamic_cast<const TButton*>(form->FocusedControl());
}

void TButton::Click()
{
    // The result is stored before the inherited click, so code run from there can still change it.
    // A button with mrNone leaves the form's result alone.
    if (TCustomForm* form = ParentForm(); form && m_modalResult != mrNone)
        form->SetModalResult(m_modalResult);
    TWinControl::Click();
}

void TButton::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_DIALOGKEY: {
        auto key = std::uint16_t(message.WParam);
        // Enter or Escape with Shift, Alt or Ctrl held does not click.
        bool plain = (TShiftState(message.LParam) & (ssShift | ssAlt | ssCtrl)) == 0;
        if (plain && ((key == VK_RETURN && IsActive()) || (key == VK_ESCAPE && m_cancel)) && CanFocus()) {
            Click();
            // A nonzero result marks the key as used. Both dialog messages return here without
            // reaching the inherited WndProc, whether the button took them or not.
            message.Result = 1;
        }
        return;
    }
    case CM_DIALOGCHAR:
        if (IsAccel(static_cast<unsigned char>(message.WParam)) && CanFocus()) {
            Click();
            message.Result = 1;
        }
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Focus moves the default look between buttons.
        if (TCustomForm* form = ParentForm())
            form->Invalidate();
        break;
    default:
        break;
    }
    TWinControl::WndProc(message);
}

void TButton::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // The inherited handler runs first and gets the key by reference, so it can change the key and
    // keep the button from reacting.
    TWinControl::KeyDown(key, shift);
    if (key == VK_SPACE) {
        m_pressed = true;
        Invalidate();
    }
}

void TButton::KeyUp(std::uint16_t& key, TShiftState shift)
{
    TWinControl::KeyUp(key, shift);
    // Releasing Space clicks only if the press was seen here too. The flag is cleared before
    // Click, so the button does not stay down while the click runs.
    if (key == VK_SPACE && m_pressed) {
        m_pressed = false;
        Invalidate();
        Click();
    }
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft) {
        m_pressed = true;
        Invalidate();
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft) {
        m_pressed = false;
        Invalidate();
    }
    TWinControl::MouseUp(button, shift, x, y);
}

void TButton::PaintWindow(TCanvas& canvas)
{
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    ThemeState state;
    state.Enabled = IsEnabledChain();
    state.Pressed = m_pressed;
    state.Default = IsActive();
    state.Focused = Focused();
    if (canvas.Surface())
        canvas.Surface()->DrawThemed(ThemeElement::PushButton, ClientRect(), state);
    // A client area of 75 by 25 leaves a face from 4,4 to 71,21; while pressed it moves to 5,5 to
    // 72,22, so the contents appear to sink.
    TRect face = ClientRect().Inflate(-4, -4);
    if (m_pressed)
        face = face.Offset(1, 1);
    PaintFace(canvas, face);
    if (Focused())
        canvas.DrawFocusRect(ClientRect().Inflate(-4, -4));
}

void TButton::PaintFace(TCanvas& canvas, const TRect& face)
{
    // A solid brush would make DrawText fill a box behind the caption, over the themed frame.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().SetColor(IsEnabledChain() ? Font().Color() : clGrayText);
    TRect r = face;
    canvas.DrawText(Caption(), r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

} // namespace plat
