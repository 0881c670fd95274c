/*
 * Binds a radio group to one field, with Values giving the text each button stands for. DataChange
 * passes the field's text to SetValue, which selects the matching button; Click takes the chosen
 * button's value into m_value, and the link's update callback stores it. Because m_value is kept
 * apart from the selection, a field text that no button stands for is still remembered.
 */
#include "platform/ui/dbctrls/DBRadioGroup.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ForeignTypes.h"

namespace plat {

const TClassInfo& TDBRadioGroup::StaticClass()
{
    using C = TDBRadioGroup;
    static const TClassInfo& info = TClassBuilder<C, TRadioGroup>("TDBRadioGroup")
        .String("DataField", &C::DataField, &C::SetDataField)
        .Object("DataSource", &C::DataSource, &C::SetDataSource)
        .Boolean("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false)
        .Object("Values", &C::ValuesObject, &C::SetValues)
        .Build();
    return info;
}

TDBRadioGroup::TDBRadioGroup(TComponent* owner)
    : TRadioGroup(owner)
    , TDataBinding(static_cast<TComponent&>(*this))
    , m_values(std::make_unique<TStringList>())
{
    DataLink().OnDataChange = [this](TObject*) { DataChange(); };
    DataLink().OnUpdateData = [this](TObject*) { Field()->SetText(m_value); };
    DataLink().OnFocusControl = [this](TObject*) { FocusIfPossible(*this); };
    // New buttons or values may stand for the field's text: show it again.
    m_values->OnChange = [this] { DataChange(); };
    // The handler already on Items is kept and called first, so the base class can react to the
    // new items before a button is selected among them.
    Items().OnChange = [this, shown = std::move(Items().OnChange)] {
        if (shown)
            shown();
        DataChange();
    };
}

TDBRadioGroup::~TDBRadioGroup()
{
    // The handler calls DataChange on this object, so it is removed before the members go away.
    m_values->OnChange = nullptr;
}

void TDBRadioGroup::SetValues(TStringList* values)
{
    if (values)
        m_values->Assign(*values);
}

std::string TDBRadioGroup::ButtonValue(int index) const
{
    // A button without a line in Values stands for its own caption: with items "Red" and "Green"
    // and the single value "R", button 0 gives "R" and button 1 gives "Green". An empty line
    // counts as a value. The index must not be negative.
    if (index < m_values->Count())
        return m_values->Strings(index);
    return index < ItemsObject()->Count() ? ItemsObject()->Strings(index) : std::string();
}

void TDBRadioGroup::SetValue(const std::string& value)
{
    m_value = value;
    int index = -1;
    // The search stops at the first match, so of two buttons with the same value the earlier one
    // is selected. Without a match the index stays -1 and no button is selected.
    for (int i = 0; i < ItemsObject()->Count() && index < 0; ++i)
        if (ButtonValue(i) == value)
            index = i;
    SetItemIndex(index);
}

void TDBRadioGroup::DataChange()
{
    SetValue(Field() ? Field()->Text() : std::string());
}

void TDBRadioGroup::Click()
{
    // Going into edit state shows the record again: keep the choice aside.
    const int chosen = ItemIndex();
    if (!DataLink().Edit()) {
        DataChange();
        return;
    }
    SetItemIndex(chosen);
    // With no button chosen, m_value keeps the text it had from the field.
    if (chosen >= 0)
        m_value = ButtonValue(chosen);
    DataLink().Modified();
    TRadioGroup::Click();
}

void TDBRadioGroup::KeyPress(char& key)
{
    TRadioGroup::KeyPress(key);
    if (key == 0x1B) {
        DataLink().Reset();
        key = 0;
    }
}

void TDBRadioGroup::Notification(TComponent* component, TOperation operation)
{
    TRadioGroup::Notification(component, operation);
    DataSourceRemoved(component, operation);
}

void TDBRadioGroup::WndProc(TMessage& message)
{
    // The record is updated before the base class handles the exit, so an exception raised there
    // keeps CM_EXIT from going further.
    if (message.Msg == CM_EXIT)
        UpdateRecordOnExit(*this);
    TRadioGroup::WndProc(message);
}

} // namespace plat
