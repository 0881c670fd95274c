/*
 * Keeps a label, and in the derived class also a button, beside a data-aware edit. The edit owns
 * these companions, but they are siblings on its parent, so each change of bounds, parent, Enabled
 * or Visible must be passed on by hand. SetBounds leads to the Place methods, while SetParent and
 * WndProc lead to the virtual SyncCompanions. Notification clears the pointer of a freed
 * companion, which is why the methods test it before use.
 */
#include "controls/QvxEdit.h"

#ifndef QVX_LINE7

#include "controls/GSpdBtn.h"
#include "controls/LookupMessage.h"
#include "platform/db/Field.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/Form.h"
#include "platform/ui/Handles.h"
#include "platform/ui/Label.h"

namespace qvx {

using namespace plat;

const TTypeInfo& LabelPositionTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration("TLabelPosition", {"lpAbove", "lpBelow", "lpLeft", "lpRight"});
    return type;
}

const TClassInfo& TQvDBEdit::StaticClass()
{
    using C = TQvDBEdit;
    // The defaults given here equal the initial values of the fields, and the two must change
    // together.
    static const TClassInfo& info = TClassBuilder<C, TDBEdit>("TQvDBEdit")
        .String("Caption", &C::LabelCaption, &C::SetLabelCaption)
        .Ordinal("LabelPosition", &C::LabelPosition, &C::SetLabelPosition, LabelPositionTypeInfo(),
                 TLabelPosition::lpLeft)
        .Integer("LabelSpacing", &C::LabelSpacing, &C::SetLabelSpacing, 4)
        .String("DataField", &C::DataField, &C::SetDataField)
        .Build();
    return info;
}

// The label gets its position here but no parent; that comes with the edit's own SetParent.
TQvDBEdit::TQvDBEdit(TComponent* owner)
    : TDBEdit(owner)
    , m_label(new TLabel(this))
{
    m_label->SetName("EditLabel");
    m_label->SetCaption("");
    m_label->SetFocusControl(this);
    PlaceLabel();
}

// Freeing the label here, while this part of the object still exists, lets Notification clear
// m_label in a live object.
TQvDBEdit::~TQvDBEdit()
{
    // The label refers to the edit as its focus control.
    DestroyComponents();
}

std::string TQvDBEdit::LabelCaption() const
{
    return m_label ? m_label->Caption() : std::string();
}

void TQvDBEdit::SetLabelCaption(const std::string& caption)
{
    if (!m_label)
        return;
    m_label->SetCaption(caption);
    // At the left the label's position depends on its width, so a new caption needs a new placing.
    PlaceLabel();
}

void TQvDBEdit::SetLabelPosition(TLabelPosition position)
{
    m_labelPosition = position;
    PlaceLabel();
}

void TQvDBEdit::SetLabelSpacing(int spacing)
{
    if (spacing < 0)
        return;
    m_labelSpacing = spacing;
    PlaceLabel();
}

void TQvDBEdit::SetDataField(const std::string& name)
{
    // The base call comes first so that Field() answers for the new name.
    TDBEdit::SetDataField(name);
    if (HasState(csDesigning) && m_label && Field())
        SetLabelCaption(Field()->DisplayLabel());
}

void TQvDBEdit::PlaceLabel()
{
    if (!m_label)
        return;
    const int width = m_label->Width();
    const int height = m_label->Height();
    // Centres the label on the edit: top 100, edit height 24 and label height 16 give 100 + 8 / 2
    // = 104. At the left, an edit at x 200 with a label 60 wide and spacing 4 puts the label at
    // 136, ending 4 before the edit.
    const int middle = Top() + (Height() - height) / 2;
    switch (m_labelPosition) {
    case TLabelPosition::lpAbove:
        m_label->SetBounds(Left(), Top() - height - m_labelSpacing, width, height);
        break;
    case TLabelPosition::lpBelow:
        m_label->SetBounds(Left(), Top() + Height() + m_labelSpacing, width, height);
        break;
    case TLabelPosition::lpLeft:
        m_label->SetBounds(Left() - width - m_labelSpacing, middle, width, height);
        break;
    case TLabelPosition::lpRight:
        m_label->SetBounds(Left() + Width() + m_labelSpacing, middle, width, height);
        break;
    }
}

void TQvDBEdit::SetBounds(int left, int top, int width, int height)
{
    TDBEdit::SetBounds(left, top, width, height);
    PlaceLabel();
}

void TQvDBEdit::SyncCompanions()
{
    if (!m_label)
        return;
    // The parent may be null, when the edit is taken off its form; the label then leaves with it.
    m_label->SetParent(Parent());
    m_label->SetEnabled(Enabled());
    m_label->SetVisible(Visible());
}

void TQvDBEdit::SetParent(TWinControl* parent)
{
    TDBEdit::SetParent(parent);
    SyncCompanions();
}

void TQvDBEdit::WndProc(TMessage& message)
{
    // The edit handles the message first, then its resulting state is copied to the companions.
    TDBEdit::WndProc(message);
    if (message.Msg == CM_ENABLEDCHANGED || message.Msg == CM_VISIBLECHANGED)
        SyncCompanions();
}

void TQvDBEdit::Notification(TComponent* component, TOperation operation)
{
    TDBEdit::Notification(component, operation);
    if (operation == opRemove && component == m_label)
        m_label = nullptr;
}

const TClassInfo& TQvBtnDBEdit::StaticClass()
{
    using C = TQvBtnDBEdit;
    static const TClassInfo& info = TClassBuilder<C, TQvDBEdit>("TQvBtnDBEdit")
        .Integer("ButtonSpacing", &C::ButtonSpacing, &C::SetButtonSpacing, 2)
        .Integer("GlyphIndex", &C::GlyphIndex, &C::SetGlyphIndex, 8)
        .String("ButtonHint", &C::ButtonHint, &C::SetButtonHint)
        .Event("OnDialog", &C::OnDialog, "TNotifyEvent")
        .Build();
    return info;
}

TQvBtnDBEdit::TQvBtnDBEdit(TComponent* owner)
    : TQvDBEdit(owner)
    , m_button(new TGSpeedButton(this))
{
    m_button->SetName("F2Button");
    m_button->SetFlat(true);
    m_button->SetGlyphIndex(m_glyphIndex);
    // The handler captures the edit itself, so the button must not outlive it.
    m_button->OnClick = [this](TObject*) { ButtonClick(); };
    PlaceButton();
}

// This destructor runs before the base one, so the call frees label and button together and
// Notification still reaches this class's override for both.
TQvBtnDBEdit::~TQvBtnDBEdit()
{
    // The button's click handler refers to the edit.
    DestroyComponents();
}

void TQvBtnDBEdit::SetButtonSpacing(int spacing)
{
    m_buttonSpacing = spacing;
    PlaceButton();
}

void TQvBtnDBEdit::SetGlyphIndex(int index)
{
    if (!m_button)
        return;
    // The button takes the index first; if that throws, m_glyphIndex keeps its former value.
    m_button->SetGlyphIndex(index);
    m_glyphIndex = index;
}

std::string TQvBtnDBEdit::ButtonHint() const
{
    return m_button ? m_button->Hint() : std::string();
}

void TQvBtnDBEdit::SetButtonHint(const std::string& hint)
{
    if (m_button)
        m_button->SetHint(hint);
}

void TQvBtnDBEdit::PlaceButton()
{
    // The edit's height serves as both sides of the square. An edit at x 100, 120 wide and 24
    // high, with spacing 2, gets a 24 by 24 button at x 222.
    if (m_button)
        m_button->SetBounds(Left() + Width() + m_buttonSpacing, Top(), Height(), Height());
}

void TQvBtnDBEdit::SetBounds(int left, int top, int width, int height)
{
    TQvDBEdit::SetBounds(left, top, width, height);
    PlaceButton();
}

void TQvBtnDBEdit::SyncCompanions()
{
    // The base call is needed to keep the label in step; this override adds the button.
    TQvDBEdit::SyncCompanions();
    if (!m_button)
        return;
    m_button->SetParent(Parent());
    m_button->SetEnabled(Enabled());
    m_button->SetVisible(Visible());
}

void TQvBtnDBEdit::ButtonClick()
{
    if (OnDialog) {
        OnDialog(this);
        return;
    }
    if (CanFocus())
        SetFocus();
    // The form acts as if F2 were pressed in the edit, so no request goes out when the edit could
    // not take the focus.
    if (!Focused())
        return;
    // The owner is asked first and the parent form serves when the owner is missing or not a
    // windowed control.
    auto* form = dynamic_cast<TWinControl*>(Owner());
    if (!form)
        form = ParentForm();
    // The pointer travels as a plain integer without its type, so it is converted to TWinControl*
    // first; a receiver must cast it back to exactly that type.
    if (form)
        SendMessage(form->Handle(), WM_LOOKUPREQUEST, 0, LPARAM(static_cast<TWinControl*>(this)));
}

void TQvBtnDBEdit::Notification(TComponent* component, TOperation operation)
{
    TQvDBEdit::Notification(component, operation);
    if (operation == opRemove && component == m_button)
        m_button = nullptr;
}

} // namespace qvx

#endif
