#pragma once

#include "platform/classes/Component.h"
#include "platform/db/DataLinkOwner.h"
#include "platform/db/FieldDataLink.h"

#include <string>

namespace plat {

class TDataSource;
class TWinControl;
class TField;

// Points the control's link at source, moving the control's request to hear
// of the source's end from the old source to the new one.
void SetLinkDataSource(TDataLink& link, TComponent& control, TDataSource* source);

// The binding that every data-aware control carries: its field data link,
// the published DataField, DataSource and ReadOnly, and the answer to the
// query for a control's data link. The control connects the link's
// notifications and forwards its Notification to DataSourceRemoved.
class TDataBinding : public IDataLinkOwner {
public:
    explicit TDataBinding(TComponent& control);
    ~TDataBinding() override;

    const std::string& DataField() const { return m_dataLink.FieldName(); }
    void SetDataField(const std::string& name) { m_dataLink.SetFieldName(name); }
    TDataSource* DataSource() const { return m_dataLink.DataSource(); }
    void SetDataSource(TDataSource* source);
    bool ReadOnly() const { return m_dataLink.ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_dataLink.SetReadOnly(readOnly); }
    TField* Field() const { return m_dataLink.Field(); }
    TFieldDataLink& DataLink() { return m_dataLink; }
    const TFieldDataLink& DataLink() const { return m_dataLink; }

    TDataLink* GetDataLink() override { return &m_dataLink; }

protected:
    // A data source that goes away leaves the control unbound.
    void DataSourceRemoved(TComponent* component, TOperation operation);
    // When the focus leaves the control: writes its pending value into the
    // record; an error gives the focus back to the control and passes on.
    void UpdateRecordOnExit(TWinControl& control);
    // The dataset asks the field's control to take the focus.
    static void FocusIfPossible(TWinControl& control);

private:
    TComponent& m_control;
    TFieldDataLink m_dataLink;
};

} // namespace plat
