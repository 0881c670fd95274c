#pragma once

#include "platform/ui/CheckBox.h"
#include "platform/ui/dbctrls/DataBinding.h"

#include <string>

namespace plat {

// True when an item of the ";"-separated list (items trimmed) equals text,
// any case; an empty list matches nothing.
bool ValueListMatch(const std::string& valueList, const std::string& text);
// The first item of a ";"-separated list, trimmed.
std::string FirstListValue(const std::string& valueList);
// The state a field's value shows: none or null unchecked, a Boolean by its
// value, a text by the lists (neither list: grayed).
TCheckBoxState FieldCheckState(const TField* field, const std::string& valueChecked, const std::string& valueUnchecked);
// Writes a state back: grayed clears the field, a Boolean takes the state,
// any other field the first item of the matching list as typed text.
void WriteCheckState(TField& field, TCheckBoxState state, const std::string& valueChecked,
                     const std::string& valueUnchecked);

// A check box bound to one field through ValueChecked / ValueUnchecked.
class TDBCheckBox : public TCheckBox, public TDataBinding {
    PLAT_CLASS(TDBCheckBox)

    explicit TDBCheckBox(TComponent* owner);
    ~TDBCheckBox() override;

    const std::string& ValueChecked() const { return m_valueChecked; }
    void SetValueChecked(const std::string& values);
    const std::string& ValueUnchecked() const { return m_valueUnchecked; }
    void SetValueUnchecked(const std::string& values);

    // Toggles only when the data link may edit the record.
    void Toggle() override;
    void WndProc(TMessage& message) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void KeyPress(char& key) override;

private:
    void DataChange();

    std::string m_valueChecked = "True";
    std::string m_valueUnchecked = "False";
};

} // namespace plat
