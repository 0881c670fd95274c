/*
 * Connects the bitmap check box to a database field. On the way in, a change reported by the data
 * link, or a new value list, runs DataChange, which turns the field's content into a state. On the
 * way out, Toggle asks the link for edit mode, changes the state and marks the link modified; the
 * link's update event then runs UpdateData, which writes the state to the field.
 */
#include "controls/FDbChkBox.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/dbctrls/DBCheckBox.h"

namespace qvx {

using namespace plat;

const TClassInfo& TFDbCheckBox::StaticClass()
{
    using C = TFDbCheckBox;
    static const TClassInfo& info = TClassBuilder<C, TBitCheckBox>("TFDbCheckBox")
        .String("DataField", &C::DataField, &C::SetDataField)
        .Object("DataSource", &C::DataSource, &C::SetDataSource)
        .Boolean("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false)
        .String("ValueChecked", &C::ValueChecked, &C::SetValueChecked)
        .String("ValueUnchecked", &C::ValueUnchecked, &C::SetValueUnchecked)
        .Boolean("AutoCaption", &C::AutoCaption, &C::SetAutoCaption, true)
        .Build();
    return info;
}

TFDbCheckBox::TFDbCheckBox(TComponent* owner)
    : TBitCheckBox(owner)
    , TDataBinding(static_cast<TComponent&>(*this))
{
    DataLink().OnDataChange = [this](TObject*) { DataChange(); };
    DataLink().OnUpdateData = [this](TObject*) { UpdateData(); };
    DataLink().OnFocusControl = [this](TObject*) { FocusIfPossible(*this); };
}

TFDbCheckBox::~TFDbCheckBox() = default;

void TFDbCheckBox::SetValueChecked(const std::string& values)
{
    m_valueChecked = values;
    // The field is the same but its meaning may differ: when "Y" becomes "Y;1", a text field
    // holding 1 goes from grayed to checked.
    DataChange();
}

void TFDbCheckBox::SetValueUnchecked(const std::string& values)
{
    m_valueUnchecked = values;
    DataChange();
}

void TFDbCheckBox::SetAutoCaption(bool autoCaption)
{
    // Switching the option off leaves the caption as it is.
    if (autoCaption && Field())
        SetCaption(Field()->DisplayLabel());
    m_autoCaption = autoCaption;
}

bool TFDbCheckBox::ValueMatch(const std::string& valueList, const std::string& text)
{
    return ValueListMatch(valueList, text);
}

TCheckBoxState TFDbCheckBox::GetFieldState() const
{
    return FieldCheckState(Field(), m_valueChecked, m_valueUnchecked);
}

void TFDbCheckBox::DataChange()
{
    // Uses SetState, not Toggle, so showing a value does not mark the link as modified.
    SetState(GetFieldState());
}

void TFDbCheckBox::UpdateData()
{
    WriteCheckState(*Field(), State(), m_valueChecked, m_valueUnchecked);
}

void TFDbCheckBox::Toggle()
{
    // Asked before the state changes, so a refusal leaves the box as it was. Modified must follow
    // the change, because it announces the new state.
    if (!DataLink().Edit())
        return;
    TBitCheckBox::Toggle();
    DataLink().Modified();
}

void TFDbCheckBox::KeyPress(char& key)
{
    TBitCheckBox::KeyPress(key);
    // Space has by now toggled the box through the inherited Click, while backspace only asks for
    // edit mode. 0x1B is Escape, which resets the link.
    if (key == '\b' || key == ' ')
        DataLink().Edit();
    else if (key == 0x1B)
        DataLink().Reset();
}

void TFDbCheckBox::Notification(TComponent* component, TOperation operation)
{
    TBitCheckBox::Notification(component, operation);
    DataSourceRemoved(component, operation);
}

void TFDbCheckBox::WndProc(TMessage& message)
{
    if (message.Msg == CM_EXIT)
        UpdateRecordOnExit(*this);
    TBitCheckBox::WndProc(message);
}

} // namespace qvx
