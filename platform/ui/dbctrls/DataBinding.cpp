/*
 * Binds a control to a data source and lets go of it when either side ends. SetDataSource moves
 * the control's free notification together with the link, which is how DataSourceRemoved comes to
 * hear of a dying source. When the focus leaves, the pending value goes to the record, and a
 * failure brings the focus back before the error travels on.
 */
#include "platform/ui/dbctrls/DataBinding.h"

#include "platform/db/DataSource.h"
#include "platform/ui/WinControl.h"

namespace plat {

TDataBinding::TDataBinding(TComponent& control)
    : m_control(control)
{
    m_dataLink.SetControl(&control);
}

TDataBinding::~TDataBinding()
{
    // The link must not report to a control that is half destroyed.
    m_dataLink.OnDataChange.Clear();
    m_dataLink.OnEditingChange.Clear();
    m_dataLink.OnUpdateData.Clear();
    m_dataLink.OnActiveChange.Clear();
    m_dataLink.OnFocusControl.Clear();
    m_dataLink.SetDataSource(nullptr);
}

void SetLinkDataSource(TDataLink& link, TComponent& control, TDataSource* source)
{
    if (source == link.DataSource())
        return;
    // The old source must be released before the link switches, because afterwards the link knows
    // only the new one.
    if (TDataSource* old = link.DataSource())
        old->RemoveFreeNotification(&control);
    link.SetDataSource(source);
    if (source)
        source->FreeNotification(&control);
}

void TDataBinding::SetDataSource(TDataSource* source)
{
    SetLinkDataSource(m_dataLink, m_control, source);
}

void TDataBinding::DataSourceRemoved(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component && component == m_dataLink.DataSource())
        SetDataSource(nullptr);
}

void TDataBinding::UpdateRecordOnExit(TWinControl& control)
{
    try {
        m_dataLink.UpdateRecord();
    } catch (...) {
        FocusIfPossible(control);
        throw;
    }
}

void TDataBinding::FocusIfPossible(TWinControl& control)
{
    if (control.CanFocus())
        control.SetFocus();
}

} // namespace plat
