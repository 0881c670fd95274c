/*
 * Runs a dataset's cursor, edit states and field values over rows supplied by the Internal calls.
 * The current row is read through m_rowValues when its values can be pointed at, and otherwise
 * from m_buffer, which also holds calculated values and the row being edited. Edit and Insert
 * switch to the buffer, Post hands it to InternalPost, and Cancel loads the row again. First, Last
 * and MoveBy pass through CheckBrowseMode, which settles a pending edit. Changes go out to data
 * sources through DataEvent and to nested datasets through RecordChanged.
 */
#include "platform/db/DataSet.h"

#include "platform/core/StrUtils.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldClasses.h"
#include "platform/db/ObjectFields.h"
#include "platform/db/ValueCompare.h"
#include "platform/rtti/ClassBuilder.h"

#include <algorithm>

namespace plat {

namespace {

// Splits at semicolons, trims the parts and drops empty ones. "ID; Name;" gives "ID" and "Name":
// the last pass starts at 9, the string's length, finds an empty part and skips it.
std::vector<std::string> SplitNames(const std::string& names)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= names.size()) {
        const size_t end = std::min(names.find(';', start), names.size());
        const std::string part = Trim(names.substr(start, end - start));
        if (!part.empty())
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// Restores a state that is switched for the span of a call.
class StateSwitch {
public:
    // Writes the state directly, not through SetState, so no deUpdateState goes out; the
    // destructor puts it back even when the span ends in an exception.
    StateSwitch(TDataSetState& state, TDataSetState during) : m_state(state), m_saved(state) { m_state = during; }
    ~StateSwitch() { m_state = m_saved; }
    StateSwitch(const StateSwitch&) = delete;
    StateSwitch& operator=(const StateSwitch&) = delete;

private:
    TDataSetState& m_state;
    TDataSetState m_saved;
};

} // namespace

const TClassInfo& TDataSet::StaticClass()
{
    // Built on the first call and kept for the later ones.
    static const TClassInfo& info = TClassBuilder<TDataSet, TComponent>("TDataSet")
        .Boolean("Active", &TDataSet::Active, &TDataSet::SetActive, false)
        .Boolean("AutoCalcFields", &TDataSet::AutoCalcFields, &TDataSet::SetAutoCalcFields, true)
        .Object("DataSetField", &TDataSet::DataSetField, &TDataSet::SetDataSetField)
        .Event("BeforeOpen", &TDataSet::BeforeOpen, "TDataSetNotifyEvent")
        .Event("AfterOpen", &TDataSet::AfterOpen, "TDataSetNotifyEvent")
        .Event("BeforeClose", &TDataSet::BeforeClose, "TDataSetNotifyEvent")
        .Event("AfterClose", &TDataSet::AfterClose, "TDataSetNotifyEvent")
        .Event("BeforeInsert", &TDataSet::BeforeInsert, "TDataSetNotifyEvent")
        .Event("AfterInsert", &TDataSet::AfterInsert, "TDataSetNotifyEvent")
        .Event("BeforeEdit", &TDataSet::BeforeEdit, "TDataSetNotifyEvent")
        .Event("AfterEdit", &TDataSet::AfterEdit, "TDataSetNotifyEvent")
        .Event("BeforePost", &TDataSet::BeforePost, "TDataSetNotifyEvent")
        .Event("AfterPost", &TDataSet::AfterPost, "TDataSetNotifyEvent")
        .Event("BeforeCancel", &TDataSet::BeforeCancel, "TDataSetNotifyEvent")
        .Event("AfterCancel", &TDataSet::AfterCancel, "TDataSetNotifyEvent")
        .Event("BeforeDelete", &TDataSet::BeforeDelete, "TDataSetNotifyEvent")
        .Event("AfterDelete", &TDataSet::AfterDelete, "TDataSetNotifyEvent")
        .Event("BeforeScroll", &TDataSet::BeforeScroll, "TDataSetNotifyEvent")
        .Event("AfterScroll", &TDataSet::AfterScroll, "TDataSetNotifyEvent")
        .Event("OnCalcFields", &TDataSet::OnCalcFields, "TDataSetNotifyEvent")
        .Event("OnNewRecord", &TDataSet::OnNewRecord, "TDataSetNotifyEvent")
        .Event("OnPostError", &TDataSet::OnPostError, "TDataSetErrorEvent")
        .Build();
    return info;
}

TDataSet::TDataSet(TComponent* owner)
    : TComponent(owner)
{
}

TDataSet::~TDataSet()
{
    // The derived class has already let go of its rows.
    m_state = dsInactive;
    // Loops over a copy, since RemoveDataSource erases from m_dataSources and a source letting go
    // may call it.
    for (TDataSource* source : std::vector<TDataSource*>(m_dataSources))
        source->SetDataSet(nullptr);
    for (TField* field : m_ownFields) {
        // Unlinked on both sides before the delete, so the loop below never meets a deleted field
        // and the field has no dataset to report to.
        m_fields.erase(std::remove(m_fields.begin(), m_fields.end(), field), m_fields.end());
        field->m_dataSet = nullptr;
        delete field;
    }
    // The fields left are not owned by the dataset, so they are detached but not deleted.
    for (TField* field : m_fields)
        field->m_dataSet = nullptr;
    if (m_dataSetField)
        m_dataSetField->SetNestedDataSet(nullptr);
}

void TDataSet::Loaded()
{
    TComponent::Loaded();
    // SetActive only notes a request made during loading; the dataset is opened here, after the
    // base class has finished loading.
    if (m_streamedActive) {
        m_streamedActive = false;
        SetActive(true);
    }
}

void TDataSet::DatabaseError(const std::string& message) const
{
    throw EDatabaseError(Name().empty() ? message : Name() + ": " + message);
}

void TDataSet::CheckActive() const
{
    if (!Active())
        DatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::SetActive(bool active)
{
    if (active == Active())
        return;
    if (HasState(csLoading)) {
        m_streamedActive = active;
        return;
    }
    if (active) {
        // Runs before anything has changed, so an exception from the handler leaves the dataset
        // closed. After DoOpen the links learn the new state first, then the nested datasets, and
        // only then do the After events run.
        BeforeOpen(this);
        DoOpen();
        DataEvent(deUpdateState);
        RecordChanged();
        AfterOpen(this);
        if (!IsEmpty())
            AfterScroll(this);
    } else {
        BeforeClose(this);
        DoClose();
        DataEvent(deUpdateState);
        RecordChanged();
        AfterClose(this);
    }
}

void TDataSet::DoOpen()
{
    InternalOpen();
    try {
        CreateFieldsFromDefs();
        BindFields();
    } catch (...) {
        InternalClose();
        for (TField* field : m_ownFields)
            delete field;
        m_ownFields.clear();
        throw;
    }
    // Set only after the fields are bound, so a failed open is still dsInactive when the exception
    // leaves.
    m_state = dsBrowse;
    m_modified = false;
    // Index -1 means no current row; an empty dataset is at its beginning and its end at once.
    m_index = InternalRecordCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_index < 0;
    LoadCurrent();
}

// Sends no events itself; SetActive and DataSetFieldDestroyed do that afterwards.
void TDataSet::DoClose()
{
    m_state = dsInactive;
    m_modified = false;
    InternalClose();
    // A copy, because RemoveField erases a departing field from m_ownFields.
    for (TField* field : std::vector<TField*>(m_ownFields))
        delete field;
    m_ownFields.clear();
    m_buffer.clear();
    m_rowValues = nullptr;
    m_index = -1;
    m_bof = m_eof = true;
}

void TDataSet::CreateFieldsFromDefs()
{
    // Fields that are already there are taken as the whole set, so definitions without a field get
    // none. Fields made below go into m_ownFields and live until the dataset closes.
    if (!m_fields.empty())
        return;
    for (const TFieldDef& def : m_fieldDefs.All()) {
        TField* field = CreateFieldForType(def.DataType, nullptr);
        field->SetFieldName(def.Name);
        field->SetSize(def.Size);
        field->SetRequired(def.Required);
        field->SetReadOnly(def.ReadOnly);
        m_ownFields.push_back(field);
        field->SetDataSet(this);
    }
}

void TDataSet::BindFields()
{
    // Calculated and lookup fields get slots after the data slots. With 3 definitions and 2
    // calculated fields, data uses slots 0 to 2, the calculated ones 3 and 4, and m_buffer holds 5
    // values. Aggregate fields get -1, no slot.
    int calcSlot = m_fieldDefs.Count();
    for (TField* field : m_fields) {
        switch (field->FieldKind()) {
        case fkData: {
            const int index = m_fieldDefs.IndexOf(field->FieldName());
            if (index < 0)
                DatabaseError("Field '" + field->FieldName() + "' not found");
            field->m_fieldNo = index;
            break;
        }
        case fkCalculated:
        case fkLookup: field->m_fieldNo = calcSlot++; break;
        case fkAggregate: field->m_fieldNo = -1; break;
        }
    }
    m_dataSlots = m_fieldDefs.Count();
    m_hasCalculatedFields = calcSlot > m_dataSlots;
    m_buffer.assign(static_cast<size_t>(calcSlot), Variant::Null());
}

void TDataSet::LoadCurrent()
{
    m_rowValues = nullptr;
    if (m_index >= 0 && m_index < InternalRecordCount()) {
        // A non-null answer points at the row's values, which are then read without a copy; null
        // means the record must be loaded into m_buffer.
        m_rowValues = InternalRowValues(m_index);
        if (!m_rowValues)
            InternalLoadRecord(m_index, m_buffer);
    } else {
        for (int i = 0; i < m_dataSlots; ++i)
            m_buffer[static_cast<size_t>(i)] = Variant::Null();
    }
    CalculateFields();
}

// Copies the row into m_buffer so that an edit leaves the stored row alone until Post. Only the
// data slots are copied, as calculated values already live in the buffer. Clearing m_rowValues
// matters as much as the copy: GetFieldValue prefers it and would go on answering the old values.
void TDataSet::DetachRow()
{
    if (!m_rowValues)
        return;
    std::copy(m_rowValues, m_rowValues + m_dataSlots, m_buffer.begin());
    m_rowValues = nullptr;
}

// Reads a row without moving the cursor. The answer may point into scratch, so it holds only until
// scratch is used for the next row; scratch needs room for the data slots.
const Variant* TDataSet::RowAt(int index, std::vector<Variant>& scratch) const
{
    if (const Variant* values = InternalRowValues(index))
        return values;
    InternalLoadRecord(index, scratch);
    return scratch.data();
}

void TDataSet::CalculateFields()
{
    if (!m_hasCalculatedFields)
        return;
    // In this state SetFieldValue stores the value and returns. Without it a handler that sets a
    // field would mark the record modified and start the calculation again from inside itself.
    StateSwitch calculating(m_state, dsCalcFields);
    for (TField* field : m_fields) {
        // Cleared first, so a field the handler leaves unset does not keep the previous row's
        // value.
        if (field->FieldKind() == fkCalculated)
            m_buffer[static_cast<size_t>(field->m_fieldNo)] = Variant::Null();
        if (field->FieldKind() == fkLookup && field->LookupDataSet() && field->LookupDataSet()->Active()) {
            m_buffer[static_cast<size_t>(field->m_fieldNo)] = field->LookupDataSet()->Lookup(
                field->LookupKeyFields(), FieldValues(field->KeyFields()), field->LookupResultField());
        }
    }
    OnCalcFields(this);
}

bool TDataSet::IsEmpty() const
{
    // A row being inserted counts, although it is not among the stored rows yet.
    return !Active() || (InternalRecordCount() == 0 && m_state != dsInsert);
}

int TDataSet::RecordCount() const
{
    CheckActive();
    return InternalRecordCount();
}

int TDataSet::RecNo() const
{
    if (!Active() || m_state == dsInsert || m_index < 0)
        return 0;
    return m_index + 1;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckActive();
    if (recNo < 1 || recNo > InternalRecordCount())
        DatabaseError("Record " + std::to_string(recNo) + " not found");
    MoveBy(recNo - RecNo());
}

// Moves the cursor without scroll events, without settling an edit and without touching m_bof or
// m_eof; an index out of range is clamped.
void TDataSet::SetCurrentIndex(int index)
{
    m_index = InternalRecordCount() == 0 ? -1 : std::clamp(index, 0, InternalRecordCount() - 1);
    LoadCurrent();
    RecordChanged();
}

// Keeps the position, not the record: at index 9 with 5 rows left, the cursor lands on index 4.
void TDataSet::Resync()
{
    const int count = InternalRecordCount();
    m_index = count == 0 ? -1 : std::clamp(m_index, 0, count - 1);
    m_bof = m_eof = count == 0;
    LoadCurrent();
    DataEvent(deDataSetChange);
    RecordChanged();
}

// Goes to the first row as First does, but settles no edit, fires no scroll events and reports a
// changed dataset instead of a scroll.
void TDataSet::ResetCursor()
{
    m_index = InternalRecordCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_index < 0;
    LoadCurrent();
    DataEvent(deDataSetChange);
    RecordChanged();
}

void TDataSet::First()
{
    CheckBrowseMode();
    BeforeScroll(this);
    m_index = InternalRecordCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_index < 0;
    LoadCurrent();
    DataEvent(deDataSetScroll);
    RecordChanged();
    AfterScroll(this);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    BeforeScroll(this);
    // Rows may arrive in portions, so the last one is known only when nothing more can be fetched.
    while (InternalFetchMore()) {
    }
    m_index = InternalRecordCount() - 1;
    m_eof = true;
    m_bof = m_index < 0;
    LoadCurrent();
    DataEvent(deDataSetScroll);
    RecordChanged();
    AfterScroll(this);
}

// Answers how far the cursor really moved. From index 7 of 10 rows, a distance of 5 is clamped to
// index 9: moved is 2, less than 5, so m_eof is set. A distance of 2 lands on the same row but
// leaves m_eof false, since the end was reached and not passed. Backwards works the same way with
// m_bof.
int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    BeforeScroll(this);
    // Fetches only until the target row is there or the rows run out.
    while (distance > 0 && m_index + distance >= InternalRecordCount() && InternalFetchMore()) {
    }
    const int count = InternalRecordCount();
    const int target = count == 0 ? -1 : std::clamp(m_index + distance, 0, count - 1);
    const int moved = target - m_index;
    if (count == 0) {
        m_bof = m_eof = true;
    } else if (distance > 0) {
        m_bof = false;
        m_eof = moved < distance;
    } else if (distance < 0) {
        m_eof = false;
        m_bof = moved > distance;
    }
    if (moved != 0) {
        m_index = target;
        LoadCurrent();
        DataEvent(deDataSetScroll);
        RecordChanged();
    }
    AfterScroll(this);
    return moved;
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (m_state == dsEdit || m_state == dsInsert) {
        // Sent before m_modified is tested, because a control writing its pending value sets that
        // flag through SetFieldValue. An exception from Post travels on, so the caller does not go
        // on to move away from the unsaved row.
        DataEvent(deUpdateRecord);
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::Edit()
{
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    CheckActive();
    // There is no row to edit, so an empty dataset starts a new one.
    if (InternalRecordCount() == 0) {
        Insert();
        return;
    }
    if (!CanModify())
        DatabaseError("Cannot modify a read-only dataset");
    BeforeEdit(this);
    InternalBeforeEdit();
    DetachRow();
    m_modified = false;
    // Comes after DetachRow, so whoever reacts to the new state already works on the buffer.
    SetState(dsEdit);
    DataEvent(deRecordChange);
    AfterEdit(this);
}

void TDataSet::Insert()
{
    BeginInsert(false);
}

void TDataSet::Append()
{
    BeginInsert(true);
}

void TDataSet::BeginInsert(bool append)
{
    CheckBrowseMode();
    if (!CanModify())
        DatabaseError("Cannot modify a read-only dataset");
    BeforeInsert(this);
    BeforeScroll(this);
    InternalBeforeEdit();
    const int count = InternalRecordCount();
    // With the cursor at index 2 of 5 rows, Insert gives 2 and Append gives 5. m_index itself
    // stays put until the post, so Cancel can return to the row it left.
    m_insertIndex = append || m_index < 0 ? count : m_index;
    m_rowValues = nullptr;
    for (Variant& value : m_buffer)
        value = Variant::Null();
    SetState(dsInsert);
    // If a handler throws, the new row is given up and the former one shown again before the
    // exception goes on.
    try {
        CalculateFields();
        OnNewRecord(this);
    } catch (...) {
        SetState(dsBrowse);
        LoadCurrent();
        DataEvent(deDataSetChange);
        throw;
    }
    // Cleared after OnNewRecord, so default values set there do not count as a change:
    // CheckBrowseMode cancels a new row nobody has touched.
    m_modified = false;
    DataEvent(deDataSetChange);
    RecordChanged();
    AfterInsert(this);
    AfterScroll(this);
}

void TDataSet::CheckRequiredFields()
{
    for (TField* field : m_fields) {
        // Read-only and calculated fields are exempt. The first field found empty gets the focus
        // and ends the check.
        if (field->Required() && !field->ReadOnly() && field->FieldKind() == fkData && field->IsNull()) {
            field->FocusControl();
            DatabaseError("Field '" + field->DisplayLabel() + "' must have a value");
        }
    }
}

// Repeats InternalPost until it succeeds or OnPostError gives up. The action starts as daFail, so
// without a handler's choice the error is rethrown; daAbort leaves through Abort, and another
// action tries again. The state is untouched on failure, so the edit stays open.
void TDataSet::PostWithRetry()
{
    const bool inserting = m_state == dsInsert;
    for (;;) {
        try {
            // The index is taken from the answer, as it says where the posted row now stands.
            m_index = InternalPost(inserting ? m_insertIndex : m_index, inserting, m_buffer);
            return;
        } catch (EDatabaseError& error) {
            TDataAction action = daFail;
            OnPostError(this, error, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                Abort();
        }
    }
}

void TDataSet::Post()
{
    CheckActive();
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    // Pending control values must be in the buffer before BeforePost sees the record. The required
    // fields are checked after that event, so its handler can still fill them in.
    DataEvent(deUpdateRecord);
    DataEvent(deCheckBrowseMode);
    BeforePost(this);
    CheckRequiredFields();
    const bool inserted = m_state == dsInsert;
    PostWithRetry();
    m_modified = false;
    m_bof = m_eof = false;
    LoadCurrent();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    // An edit stays on the same row; only an insert makes another row current for the nested
    // datasets.
    if (inserted)
        RecordChanged();
    AfterPost(this);
}

void TDataSet::Cancel()
{
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    BeforeCancel(this);
    const bool inserting = m_state == dsInsert;
    m_modified = false;
    // Loads the stored row over the edited buffer, which is what discards the changes.
    LoadCurrent();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    if (inserting)
        RecordChanged();
    AfterCancel(this);
}

void TDataSet::Delete()
{
    CheckActive();
    // The new row was never stored, so cancelling it is all there is to delete.
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    if (InternalRecordCount() == 0)
        DatabaseError("Cannot perform this operation on an empty dataset");
    if (!CanModify())
        DatabaseError("Cannot modify a read-only dataset");
    DataEvent(deCheckBrowseMode);
    BeforeDelete(this);
    BeforeScroll(this);
    InternalDelete(m_index);
    const int count = InternalRecordCount();
    // The following row moves up into the same index. Deleting index 2 of 5 stays at 2; deleting
    // index 4, the last, steps back to 3.
    m_index = count == 0 ? -1 : std::min(m_index, count - 1);
    m_bof = m_eof = count == 0;
    m_modified = false;
    LoadCurrent();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    RecordChanged();
    AfterDelete(this);
    AfterScroll(this);
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    InternalRefresh();
    Resync();
}

void TDataSet::SetState(TDataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    DataEvent(deUpdateState);
}

// Tells the nested datasets that their master row is another one. The list is copied because
// AddField and RemoveField change it and could be reached from these calls.
void TDataSet::RecordChanged()
{
    for (TDataSetField* field : std::vector<TDataSetField*>(m_dataSetFields)) {
        if (field->NestedDataSet())
            field->NestedDataSet()->MasterRecordChanged();
    }
}

// Moves to the first row whose keys all match; without a match the cursor stays, though a pending
// edit has been settled by then. A single key takes a plain value, while keys "ID;Name" take an
// array with the values in that order.
bool TDataSet::Locate(const std::string& keyFields, const Variant& values, bool caseInsensitive)
{
    CheckBrowseMode();
    const std::vector<std::string> names = SplitNames(keyFields);
    std::vector<int> slots;
    for (const std::string& name : names)
        slots.push_back(FieldByName(name)->FieldNo());
    std::vector<Variant> scratch(m_buffer.size());
    for (int i = 0; i < InternalRecordCount(); ++i) {
        const Variant* row = RowAt(i, scratch);
        bool match = true;
        for (size_t k = 0; k < slots.size() && match; ++k) {
            const Variant& wanted = slots.size() == 1 && !values.IsArray() ? values : values.At(static_cast<int>(k));
            // Only data slots can be compared, as a stored row carries no calculated values.
            match = slots[k] >= 0 && slots[k] < m_dataSlots && CompareValues(row[slots[k]], wanted, caseInsensitive) == 0;
        }
        if (match) {
            MoveBy(i - m_index);
            return true;
        }
    }
    return false;
}

// Answers values from the first matching row without moving the cursor or settling an edit, which
// lets CalculateFields call it on a lookup dataset. One result field gives its plain value,
// several give an array, and no match or a closed dataset gives Null.
Variant TDataSet::Lookup(const std::string& keyFields, const Variant& values, const std::string& resultFields)
{
    if (!Active())
        return Variant::Null();
    const std::vector<std::string> keys = SplitNames(keyFields);
    const std::vector<std::string> results = SplitNames(resultFields);
    std::vector<int> keySlots;
    std::vector<int> resultSlots;
    for (const std::string& name : keys)
        keySlots.push_back(FieldByName(name)->FieldNo());
    for (const std::string& name : results)
        resultSlots.push_back(FieldByName(name)->FieldNo());
    const auto dataSlot = [this](int slot) { return slot >= 0 && slot < m_dataSlots; };
    std::vector<Variant> scratch(m_buffer.size());
    for (int i = 0; i < InternalRecordCount(); ++i) {
        const Variant* row = RowAt(i, scratch);
        bool match = !keySlots.empty();
        for (size_t k = 0; k < keySlots.size() && match; ++k) {
            const Variant& wanted = keySlots.size() == 1 && !values.IsArray() ? values : values.At(static_cast<int>(k));
            match = dataSlot(keySlots[k]) && SameValue(row[keySlots[k]], wanted);
        }
        if (!match)
            continue;
        if (resultSlots.size() == 1)
            return dataSlot(resultSlots[0]) ? row[resultSlots[0]] : Variant::Null();
        std::vector<Variant> found;
        for (int slot : resultSlots)
            found.push_back(dataSlot(slot) ? row[slot] : Variant::Null());
        return Variant::ArrayOf(std::move(found));
    }
    return Variant::Null();
}

void TDataSet::DisableControls()
{
    // Calls nest; only the outermost one records the state that EnableControls compares with
    // later.
    if (m_disableCount++ == 0) {
        m_disabledState = m_state;
        m_layoutChangedWhileDisabled = false;
    }
}

void TDataSet::EnableControls()
{
    // Only the call that balances the first DisableControls goes on; a surplus one does nothing.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    if (m_state != m_disabledState)
        DataEvent(deUpdateState);
    // One event stands for all that were dropped meanwhile; a layout change outranks a data
    // change.
    DataEvent(m_layoutChangedWhileDisabled ? deLayoutChange : deDataSetChange);
}

void TDataSet::DataEvent(TDataEvent event, TField* info)
{
    // Events are dropped here, not queued; only the fact of a layout change is kept for
    // EnableControls.
    if (m_disableCount > 0) {
        m_layoutChangedWhileDisabled = m_layoutChangedWhileDisabled || event == deLayoutChange;
        return;
    }
    // A copy, since a source may be added or removed while the event is handled.
    for (TDataSource* source : std::vector<TDataSource*>(m_dataSources))
        source->DataEvent(event, info);
}

TField* TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return m_fields[static_cast<size_t>(index)];
}

TField* TDataSet::FindField(std::string_view name) const
{
    for (TField* field : m_fields) {
        if (SameText(field->FieldName(), name))
            return field;
    }
    return nullptr;
}

TField* TDataSet::FieldByName(std::string_view name) const
{
    TField* field = FindField(name);
    if (!field)
        DatabaseError("Field '" + std::string(name) + "' not found");
    return field;
}

Variant TDataSet::FieldValues(const std::string& fieldNames) const
{
    const std::vector<std::string> names = SplitNames(fieldNames);
    // One name gives the plain value and several give an array, the two forms Lookup and Locate
    // accept as key values.
    if (names.size() == 1)
        return FieldByName(names[0])->Value();
    std::vector<Variant> values;
    for (const std::string& name : names)
        values.push_back(FieldByName(name)->Value());
    return Variant::ArrayOf(std::move(values));
}

// Reads the stored rows, so a value still being edited in m_buffer is not included; a field
// without a data slot gives an empty list.
std::vector<Variant> TDataSet::ColumnValues(const TField& field) const
{
    std::vector<Variant> values;
    if (!Active() || field.FieldNo() < 0 || field.FieldNo() >= m_dataSlots)
        return values;
    std::vector<Variant> scratch(m_buffer.size());
    for (int i = 0; i < InternalRecordCount(); ++i)
        values.push_back(RowAt(i, scratch)[field.FieldNo()]);
    return values;
}

Variant TDataSet::GetFieldValue(const TField& field) const
{
    const int slot = field.FieldNo();
    if (slot < 0 || slot >= static_cast<int>(m_buffer.size()))
        return Variant::Null();
    // Calculated slots are read from the buffer even while the row is attached, because
    // m_rowValues covers the data slots only.
    if (m_rowValues && slot < m_dataSlots)
        return m_rowValues[slot];
    return m_buffer[static_cast<size_t>(slot)];
}

// Expects a detached row for a data field: while m_rowValues is set, GetFieldValue would not show
// what is stored here.
void TDataSet::SetFieldValue(TField& field, const Variant& value)
{
    const int slot = field.FieldNo();
    if (slot < 0 || slot >= static_cast<int>(m_buffer.size()))
        DatabaseError("Field '" + field.DisplayLabel() + "' is not bound to a record");
    m_buffer[static_cast<size_t>(slot)] = value;
    if (m_state == dsCalcFields)
        return;
    m_modified = true;
    // Recalculated before the event, so controls reacting to it read calculated values that match
    // the new one.
    if (m_autoCalcFields)
        CalculateFields();
    DataEvent(deFieldChange, &field);
}

void TDataSet::SetReconcileValue(TField& field, const Variant&)
{
    DatabaseError("Field '" + field.DisplayLabel() + "': new values can be corrected only while reconciling");
}

void TDataSet::AddField(TField* field)
{
    if (std::find(m_fields.begin(), m_fields.end(), field) == m_fields.end()) {
        m_fields.push_back(field);
        // Dataset fields are also listed apart, so RecordChanged finds them without going through
        // all fields.
        if (auto* setField = dynamic_cast<TDataSetField*>(field))
            m_dataSetFields.push_back(setField);
    }
    DataEvent(deLayoutChange);
}

void TDataSet::RemoveField(TField* field)
{
    m_fields.erase(std::remove(m_fields.begin(), m_fields.end(), field), m_fields.end());
    std::erase(m_dataSetFields, field);
    // Ownership ends here too, so DoClose does not delete a field that has already gone.
    m_ownFields.erase(std::remove(m_ownFields.begin(), m_ownFields.end(), field), m_ownFields.end());
    if (!HasState(csDestroying))
        DataEvent(deLayoutChange);
}

void TDataSet::MoveField(TField* field, int index)
{
    auto it = std::find(m_fields.begin(), m_fields.end(), field);
    if (it == m_fields.end())
        return;
    m_fields.erase(it);
    // Clamped after the erase, when the count is one lower: with 4 fields, index 9 becomes 3, the
    // end of the remaining three.
    index = std::clamp(index, 0, FieldCount());
    m_fields.insert(m_fields.begin() + index, field);
    DataEvent(deLayoutChange);
}

void TDataSet::AddDataSource(TDataSource* source)
{
    if (std::find(m_dataSources.begin(), m_dataSources.end(), source) == m_dataSources.end())
        m_dataSources.push_back(source);
}

void TDataSet::RemoveDataSource(TDataSource* source)
{
    m_dataSources.erase(std::remove(m_dataSources.begin(), m_dataSources.end(), source), m_dataSources.end());
}

void TDataSet::DataSetFieldDestroyed()
{
    if (Active()) {
        // Closes without the BeforeClose and AfterClose events; the pointer is then cleared
        // without calling back into the field being destroyed.
        DoClose();
        DataEvent(deUpdateState);
    }
    m_dataSetField = nullptr;
}

void TDataSet::SetDataSetField(TDataSetField* field)
{
    if (field == m_dataSetField)
        return;
    if (Active())
        DatabaseError("Cannot perform this operation on an open dataset");
    // The old field lets go before the new one is tied, so the dataset is not nested in two fields
    // at once.
    if (m_dataSetField)
        m_dataSetField->SetNestedDataSet(nullptr);
    m_dataSetField = field;
    if (field)
        field->SetNestedDataSet(this);
}

} // namespace plat
