#pragma once

#include "platform/ui/MaskEdit.h"
#include "platform/ui/dbctrls/DataBinding.h"

namespace plat {

// An edit box bound to one field. It shows the field's display text, and
// its edit text while it has the focus and the field can be written; typing
// puts the dataset into edit state through the data link (AutoEdit
// honoured), Escape shows the field again, and leaving the box writes the
// text into the field. A text the field cannot take keeps the focus in the
// box and leaves the stored value as it was.
class TDBEdit : public TMaskEdit, public TDataBinding {
    PLAT_CLASS(TDBEdit)

    explicit TDBEdit(TComponent* owner);
    ~TDBEdit() override;

    // Bound through the data link; the box itself is read-only unless the
    // link is editing.
    bool ReadOnly() const { return TDataBinding::ReadOnly(); }
    void SetReadOnly(bool readOnly) { TDataBinding::SetReadOnly(readOnly); }
    virtual void SetDataField(const std::string& name);

    void WndProc(TMessage& message) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void Change() override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;

private:
    void DataChange();
    void EditingChange();
    void UpdateData();
    void SetFocused(bool focused);
    void ExitControl();

    bool m_focused = false;
};

} // namespace plat
