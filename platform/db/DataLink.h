#pragma once

#include "platform/db/DbTypes.h"
#include "platform/rtti/Object.h"

namespace plat {

class TDataSet;
class TDataSource;
class TField;

// What a control holds to follow a dataset through a data source. The
// dataset's news arrive as the virtual notifications below; Active and
// Editing follow the dataset's state.
class TDataLink : public TObject {
public:
    TDataLink();
    ~TDataLink() override;

    TDataSource* DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    bool Active() const { return m_active; }
    bool Editing() const { return m_editing; }
    // A read-only link never puts the dataset into edit state.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);

    // Asks the data source to edit (honouring AutoEdit); true when the
    // dataset is then in edit or insert state.
    virtual bool Edit();
    // Writes the control's pending value into the record now.
    void UpdateRecord();

    void DataEvent(TDataEvent event, TField* info);

protected:
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    // Field: the changed field, or none for the whole record.
    virtual void RecordChanged(TField* field) {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled() { DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void UpdateData() {}
    virtual void CheckBrowseMode() {}
    virtual void FocusControl(TField* field) {}
    void SyncState();

private:
    TDataSource* m_dataSource = nullptr;
    bool m_active = false;
    bool m_editing = false;
    bool m_readOnly = false;
    bool m_updating = false;
};

} // namespace plat
