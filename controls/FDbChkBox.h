#pragma once

#include "controls/BtChkBox.h"
#include "platform/ui/dbctrls/DataBinding.h"

#include <string>

namespace qvx {

// A bitmap check box bound to one field: the field's text picks the state
// through the value lists ("Y" checked, "N" unchecked, anything else
// grayed; a null field unchecked; a Boolean field by its value), and
// toggling writes the first item of the matching list back through the data
// link, or clears the field for the grayed state.
class TFDbCheckBox : public TBitCheckBox, public plat::TDataBinding {
    PLAT_CLASS(TFDbCheckBox)

    explicit TFDbCheckBox(plat::TComponent* owner);
    ~TFDbCheckBox() override;

    // ";"-separated field texts that mean checked (unchecked); the first
    // item is the one written. Setting a list shows the field again.
    const std::string& ValueChecked() const { return m_valueChecked; }
    void SetValueChecked(const std::string& values);
    const std::string& ValueUnchecked() const { return m_valueUnchecked; }
    void SetValueUnchecked(const std::string& values);
    // Setting it to true while a field is bound takes the field's display
    // label as caption.
    bool AutoCaption() const { return m_autoCaption; }
    void SetAutoCaption(bool autoCaption);

    // Toggles only when the data link may edit the record.
    void Toggle() override;
    void WndProc(plat::TMessage& message) override;

    plat::TCheckBoxState GetFieldState() const;
    // True when an item of the ";"-separated list equals text, any case.
    static bool ValueMatch(const std::string& valueList, const std::string& text);

protected:
    void Notification(plat::TComponent* component, plat::TOperation operation) override;
    void KeyPress(char& key) override;

private:
    void DataChange();
    void UpdateData();

    std::string m_valueChecked = "Y";
    std::string m_valueUnchecked = "N";
    bool m_autoCaption = true;
};

} // namespace qvx
