/*
 * Implements a button that can stay down as part of a group. A left press sets m_pressed, and the
 * release turns it into a call of SetDown when the button has a group. SetDown then performs
 * CM_BUTTONPRESSED on the parent with the group and the sender, and a button that receives this
 * message for its own group from another sender lets go. Paint merges the pressed and down states
 * into one look.
 */
#include "platform/ui/SpeedButton.h"

#include "platform/ui/ControlProps.h"

namespace plat {

const TClassInfo& TSpeedButton::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TSpeedButton, TGraphicControl> b("TSpeedButton");
        b.Boolean("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp, false);
        props::Caption(b);
        props::Appearance(b);
        b.Boolean("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, false)
            .Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false)
            .Object("Glyph", &TSpeedButton::GlyphObject, &TSpeedButton::SetGlyph)
            .Integer("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, 0)
            .Ordinal("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout, ButtonLayoutTypeInfo(), TButtonLayout::blGlyphLeft)
            .Integer("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, -1)
            .Integer("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, 1)
            .Integer("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, 4)
            .Boolean("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner)
    , m_glyph([this] { Invalidate(); })
{
    SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetDown(bool down)
{
    // Without a group a button cannot stay down, so any request counts as up.
    if (m_groupIndex == 0)
        down = false;
    if (down == m_down)
        return;
    // Refuses to release the last down button unless AllowAllUp is set. With A alone down,
    // A.SetDown(false) changes nothing; B.SetDown(true) succeeds, and the message releases A.
    // Loading skips the check, as the siblings may not be complete yet.
    if (!down && !m_allowAllUp && m_groupIndex != 0 && !HasState(csLoading)) {
        // The last button of a group that must keep one down stays down.
        bool another = false;
        if (Parent())
            for (int i = 0; i < Parent()->ControlCount(); ++i) {
                auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
                another |= other && other != this && other->m_groupIndex == m_groupIndex && other->m_down;
            }
        if (!another)
            return;
    }
    // Set before the message goes out, so a sibling that looks at the group already sees this
    // button down.
    m_down = down;
    if (down && Parent())
        Parent()->Perform(CM_BUTTONPRESSED, WPARAM(m_groupIndex), LPARAM(this));
    Invalidate();
}

void TSpeedButton::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_BUTTONPRESSED:
        // The sender is only compared by address, never accessed. The flag is cleared directly,
        // without SetDown's search for another down button and without a further message.
        if (int(message.WParam) == m_groupIndex && reinterpret_cast<TSpeedButton*>(message.LParam) != this && m_down) {
            m_down = false;
            Invalidate();
        }
        return;
    case CM_DIALOGCHAR:
        if (IsAccel(static_cast<unsigned char>(message.WParam)) && Enabled() && Visible()) {
            Click();
            message.Result = 1;
        }
        return;
    default:
        break;
    }
    TGraphicControl::WndProc(message);
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft) {
        m_pressed = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // A release outside the button ends the press but leaves Down as it was.
    bool inside = ClientRect().Contains({x, y});
    if (button == TMouseButton::mbLeft && m_pressed) {
        m_pressed = false;
        // With AllowAllUp a click toggles the button; without it a click can only press it, and on
        // a button already down SetDown returns early.
        if (inside && m_groupIndex != 0)
            SetDown(m_allowAllUp ? !m_down : true);
        Invalidate();
    }
    // Called last, so code that runs from the inherited handler finds the new Down and Pressed
    // values.
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::Paint()
{
    TCanvas& canvas = Canvas();
    TRect client = ClientRect();
    // The background is left unpainted only when the button is both transparent and flat.
    if (!m_transparent || !m_flat) {
        canvas.Brush().SetColor(Color());
        canvas.FillRect(client);
    }
    bool down = m_pressed || m_down;
    ThemeState state;
    state.Enabled = IsEnabledChain();
    state.Pressed = down;
    state.Checked = m_down;
    state.Flat = m_flat;
    if (canvas.Surface())
        canvas.Surface()->DrawThemed(ThemeElement::ToolButton, client, state);
    // The order is the priority: disabled hides everything else, and a button held down by its
    // group outranks one under the mouse.
    TButtonState glyphState = !IsEnabledChain() ? TButtonState::bsDisabled
        : m_down                                ? TButtonState::bsExclusive
        : m_pressed                             ? TButtonState::bsDown
                                                : TButtonState::bsUp;
    // The exclusive picture is the fourth in the strip; a shorter strip falls back to the down
    // picture.
    if (glyphState == TButtonState::bsExclusive && m_glyph.NumGlyphs() < 4)
        glyphState = TButtonState::bsDown;
    // The picture and caption move by 1 when down: at 23 x 22 the face goes from 2, 2, 21, 20 to
    // 3, 3, 22, 21.
    TRect face = client.Inflate(-2, -2);
    if (down)
        face = face.Offset(1, 1);
    TButtonGlyph glyph{m_glyph.BitmapObject(), m_glyph.NumGlyphs(), m_layout, m_margin, m_spacing};
    glyph.Draw(canvas, face, Caption(), glyphState, Color(), IsEnabledChain());
}

} // namespace plat
