/*
 * Ties a button to one input control, places it beside that control and turns a click into a
 * lookup request to the control's form. The button does not own the control: SetF2Control asks for
 * its free notification, and Notification clears the pointer when the control goes. Changes of
 * control, gap or alignment flag all pass through AlignToControl.
 */
#include "controls/F2Button.h"

#include "environment/GBText.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Handles.h"

namespace qvx {

using namespace plat;

const TClassInfo& TF2Button::StaticClass()
{
    using C = TF2Button;
    static const TClassInfo& info = TClassBuilder<C, TGSpeedButton>("TF2Button")
        .Ordinal("AutoAlign", &C::AutoAlign, &C::SetAutoAlign, BooleanTypeInfo())
        .Object("F2Control", &C::F2Control, &C::SetF2Control)
        .Integer("Gap", &C::Gap, &C::SetGap)
        .Integer("GlyphIndex", &C::GlyphIndex, &C::SetGlyphIndex, 8)
        .Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, true)
        .Build();
    return info;
}

TF2Button::TF2Button(TComponent* owner)
    : TGSpeedButton(owner)
{
    SetGlyphIndex(8);
    SetFlat(true);
}

TF2Button::~TF2Button()
{
    // Otherwise the control would later notify a destroyed button.
    if (m_f2Control)
        m_f2Control->RemoveFreeNotification(this);
}

void TF2Button::SetAutoAlign(bool autoAlign)
{
    m_autoAlign = autoAlign;
    AlignToControl();
}

void TF2Button::SetGap(int gap)
{
    // One byte holds the gap, so 258 is stored as 2 and -1 as 255; the comparison uses the stored
    // form.
    auto value = std::uint8_t(gap);
    if (value == m_gap)
        return;
    m_gap = value;
    AlignToControl();
}

void TF2Button::SetF2Control(TWinControl* control)
{
    // Null skips the check and simply detaches. Setting the control already held can also end
    // here, without a dialog.
    if (control && !IsAttachmentUnique(control))
        return;
    if (m_f2Control)
        m_f2Control->RemoveFreeNotification(this);
    m_f2Control = control;
    if (control) {
        // A freed control must not leave the button pointing at it.
        control->FreeNotification(this);
        AlignToControl();
    }
}

void TF2Button::AlignToControl()
{
    if (!m_f2Control || !m_autoAlign)
        return;
    int side = m_f2Control->Height();
    // A control at left 10, width 100 and height 21 with a gap of 2 gives a 21 x 21 button at left
    // 112.
    SetBounds(m_f2Control->Left() + m_f2Control->Width() + m_gap, m_f2Control->Top(), side, side);
}

bool TF2Button::IsAttachmentUnique(TWinControl* control) const
{
    bool unique = true;
    if (!Parent())
        return unique;
    for (int i = 0; i < Parent()->ComponentCount(); ++i) {
        auto* other = dynamic_cast<TF2Button*>(Parent()->Components(i));
        if (!other || other->m_f2Control != control)
            continue;
        unique = false;
        if (other != this)
            MessageDlg(GBText(u8"不能同时有两个 F2Button 指到同一个 Edit."), TMsgDlgType::mtError, mbOK, 0);
    }
    return unique;
}

void TF2Button::Click()
{
    TGSpeedButton::Click();
    // Read after the inherited click, whose handler may have changed or freed the control.
    TWinControl* control = m_f2Control;
    if (!control || !control->Enabled())
        return;
    if (control->CanFocus())
        control->SetFocus();
    if (!control->Focused())
        return;
    auto* form = dynamic_cast<TWinControl*>(control->Owner());
    if (!form)
        form = control->ParentForm();
    // SendMessage waits, so Click returns only after the form has dealt with the request.
    if (form)
        SendMessage(form->Handle(), WM_LOOKUPREQUEST, 0, LPARAM(control));
}

void TF2Button::Notification(TComponent* component, TOperation operation)
{
    TGSpeedButton::Notification(component, operation);
    if (operation == opRemove && component == m_f2Control)
        m_f2Control = nullptr;
}

} // namespace qvx
