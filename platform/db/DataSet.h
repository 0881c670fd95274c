#pragma once

#include "platform/classes/Component.h"
#include "platform/core/Exception.h"
#include "platform/core/Variant.h"
#include "platform/db/DbTypes.h"
#include "platform/db/FieldDefs.h"
#include "platform/rtti/Method.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

class TDataSet;
class TDataSource;
class TDataSetField;
class TField;

using TDataSetNotifyEvent = TEvent<TDataSet*>;
// DataSet, E, var Action.
using TDataSetErrorEvent = TEvent<TDataSet*, EDatabaseError&, TDataAction&>;

// The state machine, cursor, fields and events every dataset shares. A
// derived class keeps the rows and answers the Internal... operations.
//
// Event order (each Before... handler may raise: the operation then stops
// and the state stays as it was):
//   Open    BeforeOpen, AfterOpen, AfterScroll (not when empty)
//   Close   BeforeClose, AfterClose (a pending edit is dropped)
//   Edit    BeforeEdit, AfterEdit (an empty dataset inserts instead)
//   Insert  BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll
//   Post    BeforePost, AfterPost
//   Cancel  BeforeCancel, AfterCancel
//   Delete  BeforeDelete, BeforeScroll, AfterDelete, AfterScroll
//   moves   BeforeScroll, AfterScroll
// Moving, inserting or closing with a pending edit posts it first (closing drops it).
class TDataSet : public TComponent {
    PLAT_CLASS(TDataSet)
public:
    explicit TDataSet(TComponent* owner);
    ~TDataSet() override;

    TDataSetState State() const { return m_state; }
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool IsEmpty() const;
    int RecordCount() const;
    // 1-based; 0 while inserting or when empty.
    int RecNo() const;
    void SetRecNo(int recNo);

    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    virtual void Refresh();
    // Posts a pending edit; raises when the dataset is closed.
    void CheckBrowseMode();
    bool Modified() const { return m_modified; }
    virtual bool CanModify() const { return !m_readOnly; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }

    // The first row whose key fields ("A;B") hold the values (one value, or
    // an array with one per field); moves there and answers true.
    bool Locate(const std::string& keyFields, const Variant& values, bool caseInsensitive = false);
    // The result fields of that row without moving; null when none.
    Variant Lookup(const std::string& keyFields, const Variant& values, const std::string& resultFields);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    TField* Fields(int index) const;
    TField* FindField(std::string_view name) const;
    // Raises EDatabaseError "NAME: Field 'X' not found".
    TField* FieldByName(std::string_view name) const;
    TFieldDefs& FieldDefs() { return m_fieldDefs; }
    const TFieldDefs& FieldDefs() const { return m_fieldDefs; }
    // The values of fields "A;B" as one value or an array.
    Variant FieldValues(const std::string& fieldNames) const;

    // The dataset field this dataset shows the detail rows of, or none.
    TDataSetField* DataSetField() const { return m_dataSetField; }
    virtual void SetDataSetField(TDataSetField* field);
    // The dataset field is being freed: close without events and let go of it.
    void DataSetFieldDestroyed();
    bool AutoCalcFields() const { return m_autoCalcFields; }
    void SetAutoCalcFields(bool value) { m_autoCalcFields = value; }

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError;

    // The field's value in every visible row, in order, without moving.
    std::vector<Variant> ColumnValues(const TField& field) const;

    // For fields, data sources and derived datasets.
    virtual Variant GetFieldValue(const TField& field) const;
    void SetFieldValue(TField& field, const Variant& value);
    virtual Variant GetOldValue(const TField& field) const { return GetFieldValue(field); }
    virtual Variant GetCurValue(const TField& field) const { return GetFieldValue(field); }
    virtual void SetReconcileValue(TField& field, const Variant& value);
    void AddField(TField* field);
    void RemoveField(TField* field);
    void MoveField(TField* field, int index);
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);
    void DataEvent(TDataEvent event, TField* info = nullptr);
    void Loaded() override;

protected:
    // Sets FieldDefs (when empty) and makes the rows ready.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual int InternalRecordCount() const = 0;
    // The data-field values of the visible row at index.
    virtual void InternalLoadRecord(int index, std::vector<Variant>& values) const = 0;
    // The row's data-field values where the dataset keeps them, read in
    // place while browsing; none when it keeps no such array. The values
    // must stay put until the rows change (Resync follows such a change).
    virtual const Variant* InternalRowValues(int index) const { return nullptr; }
    // Stores the record; answers its index among the visible rows.
    virtual int InternalPost(int index, bool inserting, const std::vector<Variant>& values) = 0;
    virtual void InternalDelete(int index) = 0;
    // The state is about to leave browse for edit or insert.
    virtual void InternalBeforeEdit() {}
    // A new current record: nested datasets follow it.
    void RecordChanged();
    // This dataset is nested and its master moved, opened or closed.
    virtual void MasterRecordChanged() {}
    virtual void InternalRefresh() {}
    // Reads more rows from the source when there are any; answers whether it did.
    virtual bool InternalFetchMore() { return false; }

    int CurrentIndex() const { return m_index; }
    // Moves to index without events (clamped); reloads the record.
    void SetCurrentIndex(int index);
    // Re-reads the current row after the rows changed underneath.
    void Resync();
    // Back to the first row without scroll events (a detail whose master moved).
    void ResetCursor();
    void SetState(TDataSetState state);
    [[noreturn]] void DatabaseError(const std::string& message) const;
    void CheckActive() const;

private:
    void DoOpen();
    void DoClose();
    void CreateFieldsFromDefs();
    void BindFields();
    void LoadCurrent();
    // The current record leaves the store for the buffer (editing starts).
    void DetachRow();
    const Variant* RowAt(int index, std::vector<Variant>& scratch) const;
    void CalculateFields();
    void BeginInsert(bool append);
    void CheckRequiredFields();
    void PostWithRetry();

    TDataSetState m_state = dsInactive;
    std::vector<TField*> m_fields;
    std::vector<TField*> m_ownFields; // created from FieldDefs, freed on close
    std::vector<TDataSetField*> m_dataSetFields; // the fields that nested datasets follow
    TFieldDefs m_fieldDefs;
    std::vector<TDataSource*> m_dataSources;
    std::vector<Variant> m_buffer; // the current record: data fields, then calculated ones
    const Variant* m_rowValues = nullptr; // while browsing: the data fields in the store
    int m_dataSlots = 0;
    bool m_hasCalculatedFields = false;
    int m_index = -1;
    int m_insertIndex = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_autoCalcFields = true;
    int m_disableCount = 0;
    TDataSetState m_disabledState = dsInactive;
    bool m_layoutChangedWhileDisabled = false;
    TDataSetField* m_dataSetField = nullptr;
    bool m_streamedActive = false;
};

} // namespace plat
