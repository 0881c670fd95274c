/*
 * Shows one field as a check box and writes the user's choice back. Reading runs from the link's
 * data-change callback through FieldCheckState to SetState. Writing starts in Toggle, which asks
 * the link for edit state and then marks it modified; when the link asks for the value,
 * WriteCheckState stores it. Both directions share the two ";"-separated value lists.
 */
#include "platform/ui/dbctrls/DBCheckBox.h"

#include "platform/core/StrUtils.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/ControlProps.h"

namespace plat {

namespace {

// The item that starts at pos, trimmed; pos moves past its separator.
std::string NextValue(const std::string& list, std::size_t& pos)
{
    std::size_t end = list.find(';', pos);
    if (end == std::string::npos)
        end = list.size();
    std::string item = Trim(std::string_view(list).substr(pos, end - pos));
    // After the last item pos lies one past the size, which ends a caller's loop and must not be
    // passed in again. For "Y; Yes" the calls give "Y" with pos 2, then "Yes" with pos 7 against a
    // size of 6.
    pos = end + 1;
    return item;
}

} // namespace

bool ValueListMatch(const std::string& valueList, const std::string& text)
{
    // A trailing separator adds no empty item, but two in a row do: "Y;" matches just "Y", while
    // "Y;;N" also matches an empty text.
    for (std::size_t pos = 0; pos < valueList.size();)
        if (SameText(NextValue(valueList, pos), text))
            return true;
    return false;
}

std::string FirstListValue(const std::string& valueList)
{
    std::size_t pos = 0;
    return NextValue(valueList, pos);
}

TCheckBoxState FieldCheckState(const TField* field, const std::string& valueChecked, const std::string& valueUnchecked)
{
    if (!field || field->IsNull())
        return TCheckBoxState::cbUnchecked;
    if (field->DataType() == ftBoolean)
        return field->AsBoolean() ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked;
    const std::string text = field->Text();
    // The checked list is tried first, so a text that stands in both lists shows as checked.
    if (ValueListMatch(valueChecked, text))
        return TCheckBoxState::cbChecked;
    if (ValueListMatch(valueUnchecked, text))
        return TCheckBoxState::cbUnchecked;
    return TCheckBoxState::cbGrayed;
}

void WriteCheckState(TField& field, TCheckBoxState state, const std::string& valueChecked,
                     const std::string& valueUnchecked)
{
    const bool checked = state == TCheckBoxState::cbChecked;
    // Grayed is tested before the rest because checked is false for it too, and it would otherwise
    // be stored as unchecked. For other states the first item wins: with "Yes;Y" a checked box
    // writes "Yes", even if the field held "Y" before.
    if (state == TCheckBoxState::cbGrayed)
        field.Clear();
    else if (field.DataType() == ftBoolean)
        field.SetAsBoolean(checked);
    else
        field.SetText(FirstListValue(checked ? valueChecked : valueUnchecked));
}

const TClassInfo& TDBCheckBox::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        using C = TDBCheckBox;
        TClassBuilder<C, TCheckBox> b("TDBCheckBox");
        b.String("DataField", &C::DataField, &C::SetDataField)
            .Object("DataSource", &C::DataSource, &C::SetDataSource)
            .Boolean("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false)
            .String("ValueChecked", &C::ValueChecked, &C::SetValueChecked)
            .String("ValueUnchecked", &C::ValueUnchecked, &C::SetValueUnchecked);
        return b.Build();
    }();
    return info;
}

TDBCheckBox::TDBCheckBox(TComponent* owner)
    : TCheckBox(owner)
    , TDataBinding(static_cast<TComponent&>(*this))
{
    DataLink().OnDataChange = [this](TObject*) { DataChange(); };
    DataLink().OnUpdateData = [this](TObject*) {
        WriteCheckState(*Field(), State(), m_valueChecked, m_valueUnchecked);
    };
    DataLink().OnFocusControl = [this](TObject*) { FocusIfPossible(*this); };
}

TDBCheckBox::~TDBCheckBox() = default;

void TDBCheckBox::SetValueChecked(const std::string& values)
{
    m_valueChecked = values;
    DataChange();
}

void TDBCheckBox::SetValueUnchecked(const std::string& values)
{
    m_valueUnchecked = values;
    DataChange();
}

void TDBCheckBox::DataChange()
{
    SetState(FieldCheckState(Field(), m_valueChecked, m_valueUnchecked));
}

void TDBCheckBox::Toggle()
{
    // Edit comes before the toggle because entering edit state can show the field again, which
    // would undo a toggle already made.
    if (!DataLink().Edit())
        return;
    TCheckBox::Toggle();
    DataLink().Modified();
}

void TDBCheckBox::KeyPress(char& key)
{
    // Escape takes back the pending change and is swallowed here, so the base class does not see
    // it.
    if (key == 0x1B) {
        DataLink().Reset();
        key = 0;
        return;
    }
    TCheckBox::KeyPress(key);
}

void TDBCheckBox::Notification(TComponent* component, TOperation operation)
{
    TCheckBox::Notification(component, operation);
    DataSourceRemoved(component, operation);
}

void TDBCheckBox::WndProc(TMessage& message)
{
    if (message.Msg == CM_EXIT)
        UpdateRecordOnExit(*this);
    TCheckBox::WndProc(message);
}

} // namespace plat
