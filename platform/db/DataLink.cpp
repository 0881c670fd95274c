/*
 * Keeps a link registered with one data source at a time and turns the events it receives into
 * virtual notifications. SyncState compares the source's state with the kept m_active and
 * m_editing and notifies only on a difference, so calling it again without a change does nothing.
 */
#include "platform/db/DataLink.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

namespace plat {

TDataLink::TDataLink() = default;

TDataLink::~TDataLink()
{
    if (m_dataSource)
        m_dataSource->RemoveDataLink(this);
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == m_dataSource)
        return;
    if (m_dataSource)
        m_dataSource->RemoveDataLink(this);
    m_dataSource = source;
    if (m_dataSource)
        m_dataSource->AddDataLink(this);
    SyncState();
}

TDataSet* TDataLink::DataSet() const
{
    return m_dataSource ? m_dataSource->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool value)
{
    if (value == m_readOnly)
        return;
    m_readOnly = value;
    SyncState();
}

bool TDataLink::Edit()
{
    if (!m_readOnly && m_dataSource)
        m_dataSource->Edit();
    // The source may have declined, so the answer comes from its state read back, not from the
    // request.
    SyncState();
    return m_editing;
}

void TDataLink::UpdateRecord()
{
    // While this is set DataEvent drops field and record changes, so the control is not refilled
    // by the very value it is writing.
    m_updating = true;
    try {
        UpdateData();
    } catch (...) {
        m_updating = false;
        throw;
    }
    m_updating = false;
}

void TDataLink::SyncState()
{
    const TDataSetState state = m_dataSource ? m_dataSource->State() : dsInactive;
    const bool active = state != dsInactive;
    if (active != m_active) {
        // Stored before the call, so a handler that asks Active() gets the new value.
        m_active = active;
        ActiveChanged();
    }
    const bool editing = !m_readOnly && (state == dsEdit || state == dsInsert);
    if (editing != m_editing) {
        m_editing = editing;
        EditingChanged();
    }
}

void TDataLink::DataEvent(TDataEvent event, TField* info)
{
    switch (event) {
    case deUpdateState: SyncState(); break;
    case deFieldChange:
    case deRecordChange:
        if (!m_updating && m_active)
            RecordChanged(info);
        break;
    case deDataSetChange:
        SyncState();
        if (m_active)
            DataSetChanged();
        break;
    case deDataSetScroll:
        if (m_active)
            DataSetScrolled();
        break;
    case deLayoutChange:
        SyncState();
        if (m_active)
            LayoutChanged();
        break;
    case deUpdateRecord: UpdateRecord(); break;
    case deCheckBrowseMode: CheckBrowseMode(); break;
    case deFocusControl: FocusControl(info); break;
    }
}

} // namespace plat
