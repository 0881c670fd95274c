#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/dbctrls/DataBinding.h"

namespace plat {

// A combo box bound to one field: it shows the field's text (selecting the
// list item of that text), and a choice or typed text is written back
// through the data link. A binding that cannot edit refuses the change.
class TDBComboBox : public TComboBox, public TDataBinding {
    PLAT_CLASS(TDBComboBox)

    explicit TDBComboBox(TComponent* owner);
    ~TDBComboBox() override;

    // The user chose an item: kept only when the record may be edited.
    void Click() override;
    void WndProc(TMessage& message) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void KeyPress(char& key) override;
    void CharInput(char ch) override;

private:
    void DataChange();
    void UpdateData();
    std::string CurrentValue() const;
};

} // namespace plat
