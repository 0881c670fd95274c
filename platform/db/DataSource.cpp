/*
 * Relays a dataset's events to the registered data links and then to the published handlers.
 * SetDataSet ties the source to a dataset, DataEvent filters what comes in, and NotifyLinks fans
 * it out. Disabling the source and detaching the dataset both read as dsInactive, and m_lastState
 * remembers the state last reported so that only real changes reach the handlers.
 */
#include "platform/db/DataSource.h"

#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/rtti/ClassBuilder.h"

#include <algorithm>

namespace plat {

const TClassInfo& TDataSource::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TDataSource, TComponent>("TDataSource")
        .Boolean("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit, true)
        .Object("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet)
        .Boolean("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled, true)
        .Event("OnDataChange", &TDataSource::OnDataChange, "TDataChangeEvent")
        .Event("OnStateChange", &TDataSource::OnStateChange, "TNotifyEvent")
        .Event("OnUpdateData", &TDataSource::OnUpdateData, "TNotifyEvent")
        .Build();
    return info;
}

TDataSource::TDataSource(TComponent* owner)
    : TComponent(owner)
{
}

TDataSource::~TDataSource()
{
    // Detaching comes first so that the links, still registered, hear of it. The loop walks a copy
    // because a link that lets go may shrink m_links.
    SetDataSet(nullptr);
    for (TDataLink* link : std::vector<TDataLink*>(m_links))
        link->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->RemoveDataSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->AddDataSource(this);
    DataEvent(deUpdateState, nullptr);
    // Sent directly, since DataEvent drops this event while the state is dsInactive and the links
    // would not hear that the dataset went away.
    NotifyLinks(deDataSetChange, nullptr);
}

void TDataSource::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    m_enabled = value;
    DataEvent(deUpdateState, nullptr);
}

TDataSetState TDataSource::State() const
{
    return m_enabled && m_dataSet ? m_dataSet->State() : dsInactive;
}

void TDataSource::Edit()
{
    // State() is dsBrowse only with a dataset attached, so the pointer needs no check of its own.
    if (m_autoEdit && State() == dsBrowse)
        m_dataSet->Edit();
}

void TDataSource::AddDataLink(TDataLink* link)
{
    if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
        m_links.push_back(link);
}

void TDataSource::RemoveDataLink(TDataLink* link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

void TDataSource::DataEvent(TDataEvent event, TField* info)
{
    if (event == deUpdateState) {
        const TDataSetState state = State();
        const TDataSetState prior = m_lastState;
        // Stored before anyone is notified, so a nested call compares with the new state and does
        // not report the same change twice.
        m_lastState = state;
        NotifyLinks(event, info);
        if (state != prior && !HasState(csDestroying)) {
            OnStateChange(this);
            // Going from dsInactive to dsBrowse raises both handlers; dsBrowse to dsEdit raises
            // OnStateChange alone.
            if (prior == dsInactive)
                OnDataChange(this, nullptr);
        }
        return;
    }
    if (State() == dsInactive)
        return;
    NotifyLinks(event, info);
    switch (event) {
    case deFieldChange:
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange: OnDataChange(this, event == deFieldChange ? info : nullptr); break;
    case deUpdateRecord: OnUpdateData(this); break;
    default: break;
    }
}

void TDataSource::NotifyLinks(TDataEvent event, TField* info)
{
    for (TDataLink* link : std::vector<TDataLink*>(m_links)) {
        // An earlier link's reaction may have removed this one, so the copied pointer is used only
        // while it is still registered.
        if (std::find(m_links.begin(), m_links.end(), link) != m_links.end())
            link->DataEvent(event, info);
    }
}

} // namespace plat
