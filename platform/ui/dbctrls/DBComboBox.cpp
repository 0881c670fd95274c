/*
 * Keeps a combo box and one field in step. DataChange brings the field's text into the box, and
 * UpdateData stores CurrentValue when the link asks for it. User changes come in through Click for
 * a chosen item and through KeyPress followed by CharInput for typing; both need edit state from
 * the link before the change is marked as modified.
 */
#include "platform/ui/dbctrls/DBComboBox.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtti/ClassBuilder.h"

namespace plat {

const TClassInfo& TDBComboBox::StaticClass()
{
    using C = TDBComboBox;
    static const TClassInfo& info = TClassBuilder<C, TComboBox>("TDBComboBox")
        .String("DataField", &C::DataField, &C::SetDataField)
        .Object("DataSource", &C::DataSource, &C::SetDataSource)
        .Boolean("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false)
        .Build();
    return info;
}

TDBComboBox::TDBComboBox(TComponent* owner)
    : TComboBox(owner)
    , TDataBinding(static_cast<TComponent&>(*this))
{
    DataLink().OnDataChange = [this](TObject*) { DataChange(); };
    DataLink().OnUpdateData = [this](TObject*) { UpdateData(); };
    DataLink().OnFocusControl = [this](TObject*) { FocusIfPossible(*this); };
    // New items may hold the field's text: show it again.
    Items().OnChange = [this, shown = std::move(Items().OnChange)] {
        if (shown)
            shown();
        DataChange();
    };
}

TDBComboBox::~TDBComboBox() = default;

std::string TDBComboBox::CurrentValue() const
{
    if (!IsListOnly())
        return Text();
    // A list-only box has no typed text to fall back on, so no selection (index -1) gives an empty
    // value.
    return ItemIndex() >= 0 ? ItemsObject()->Strings(ItemIndex()) : std::string();
}

void TDBComboBox::DataChange()
{
    const std::string text = Field() ? Field()->Text() : std::string();
    const int index = Items().IndexOf(text);
    SetItemIndex(index);
    // A text that is not in the list can still be shown by an editable box. It is set after
    // SetItemIndex, so that dropping the selection cannot wipe it.
    if (index < 0 && !IsListOnly())
        TWinControl::SetText(text);
}

void TDBComboBox::UpdateData()
{
    Field()->SetText(CurrentValue());
}

void TDBComboBox::Click()
{
    // Going into edit state shows the record again: keep the choice aside.
    const int chosen = ItemIndex();
    if (!DataLink().Edit()) {
        // Edit state was refused: select the field's own item again and leave without marking a
        // change or running the base Click.
        DataChange();
        return;
    }
    SetItemIndex(chosen);
    DataLink().Modified();
    TComboBox::Click();
}

void TDBComboBox::KeyPress(char& key)
{
    TComboBox::KeyPress(key);
    const auto byte = static_cast<unsigned char>(key);
    if (byte == 0x1B) {
        DataLink().Reset();
        // Backspace is below the space character but changes the text, so it needs edit state as
        // well. When that is refused the key is cleared and nothing is typed. A list-only box
        // takes its changes through Click instead.
        key = 0;
    } else if ((byte >= ' ' || byte == '\b') && !IsListOnly() && !DataLink().Edit()) {
        key = 0;
    }
}

void TDBComboBox::CharInput(char ch)
{
    TComboBox::CharInput(ch);
    DataLink().Modified();
}

void TDBComboBox::Notification(TComponent* component, TOperation operation)
{
    TComboBox::Notification(component, operation);
    DataSourceRemoved(component, operation);
}

void TDBComboBox::WndProc(TMessage& message)
{
    if (message.Msg == CM_EXIT)
        UpdateRecordOnExit(*this);
    TComboBox::WndProc(message);
}

} // namespace plat
