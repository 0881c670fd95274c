#pragma once

#include "platform/db/DataLink.h"
#include "platform/rtti/Method.h"

#include <string>

namespace plat {

class TComponent;

// Binds one control to one field of a data source. The control shows the
// field in OnDataChange, writes its value back in OnUpdateData, calls
// Modified when the user changed it and Reset to show the field again.
class TFieldDataLink : public TDataLink {
public:
    TFieldDataLink();
    ~TFieldDataLink() override;

    const std::string& FieldName() const { return m_fieldName; }
    void SetFieldName(const std::string& name);
    // The bound field while the dataset is open; none otherwise.
    TField* Field() const { return m_field; }
    // The control that owns this link.
    TComponent* Control() const { return m_control; }
    void SetControl(TComponent* control) { m_control = control; }

    // The field can be written: the link is not read-only and the field allows it.
    bool CanModify() const;
    // Edit only when CanModify; true when the record may now be changed.
    bool Edit() override;
    bool Editing() const { return m_fieldEditing; }
    bool IsModified() const { return m_modified; }
    void Modified() { m_modified = true; }
    // Shows the field's value again and forgets the control's change.
    void Reset();

    TNotifyEvent OnDataChange;
    TNotifyEvent OnEditingChange;
    TNotifyEvent OnUpdateData;
    TNotifyEvent OnActiveChange;
    // The dataset asks for the control of this field to take the focus.
    TNotifyEvent OnFocusControl;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void RecordChanged(TField* field) override;
    void LayoutChanged() override;
    void UpdateData() override;
    void FocusControl(TField* field) override;

private:
    void UpdateField();
    void UpdateEditing();

    std::string m_fieldName;
    TField* m_field = nullptr;
    TComponent* m_control = nullptr;
    bool m_modified = false;
    bool m_fieldEditing = false;
};

} // namespace plat
