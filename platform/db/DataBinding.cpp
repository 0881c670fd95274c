/*
 * Attaches a control to a data source through a data link, and moves the control's free
 * notification along with it. When DataSourceRemoved hears that the linked source is being
 * removed, the binding lets go of it.
 */
#include "platform/db/DataBinding.h"

#include "platform/db/DataSource.h"

namespace plat {

TDataBinding::TDataBinding(TComponent& control)
    : m_control(control)
{
    m_dataLink.SetControl(&control);
}

TDataBinding::~TDataBinding()
{
    // The link must not report to a control that is half destroyed.
    m_dataLink.OnDataChange = nullptr;
    m_dataLink.OnEditingChange = nullptr;
    m_dataLink.OnUpdateData = nullptr;
    m_dataLink.OnActiveChange = nullptr;
    m_dataLink.OnFocusControl = nullptr;
    m_dataLink.SetDataSource(nullptr);
}

void TDataBinding::SetDataSource(TDataSource* source)
{
    if (source == m_dataLink.DataSource())
        return;
    // Dropped before the link changes, while DataSource() still answers the old source.
    if (TDataSource* old = m_dataLink.DataSource())
        old->RemoveFreeNotification(&m_control);
    m_dataLink.SetDataSource(source);
    if (source)
        source->FreeNotification(&m_control);
}

void TDataBinding::DataSourceRemoved(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component && component == m_dataLink.DataSource())
        SetDataSource(nullptr);
}

} // namespace plat
