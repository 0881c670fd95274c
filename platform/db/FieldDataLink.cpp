/*
 * Keeps a control's field, edit state and change flag in step with its data source. Notifications
 * arrive through the overrides; UpdateField and UpdateEditing then recompute the state and act
 * only when it differs from what was kept.
 */
#include "platform/db/FieldDataLink.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace plat {

TFieldDataLink::TFieldDataLink() = default;
TFieldDataLink::~TFieldDataLink() = default;

void TFieldDataLink::SetFieldName(const std::string& name)
{
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    UpdateField();
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && m_field && m_field->CanModify();
}

bool TFieldDataLink::Edit()
{
    if (CanModify())
        TDataLink::Edit();
    // Recomputed here so that the result reflects the state after the attempt, even when no edit
    // was started.
    UpdateEditing();
    return m_fieldEditing;
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    OnActiveChange(this);
}

void TFieldDataLink::EditingChanged()
{
    UpdateEditing();
}

void TFieldDataLink::RecordChanged(TField* field)
{
    // Null stands for the whole record. The flag is cleared after the handler, so a control that
    // calls Modified while being filled does not count as changed.
    if (field == nullptr || field == m_field) {
        OnDataChange(this);
        m_modified = false;
    }
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::UpdateData()
{
    if (!m_modified)
        return;
    if (m_field)
        OnUpdateData(this);
    m_modified = false;
}

void TFieldDataLink::FocusControl(TField* field)
{
    if (field && field == m_field)
        OnFocusControl(this);
}

void TFieldDataLink::UpdateField()
{
    TField* field = nullptr;
    if (Active() && !m_fieldName.empty())
        field = DataSet()->FieldByName(m_fieldName);
    if (field != m_field) {
        // Set before UpdateEditing, which reads m_field through CanModify.
        m_field = field;
        UpdateEditing();
        RecordChanged(nullptr);
    }
}

void TFieldDataLink::UpdateEditing()
{
    const bool editing = TDataLink::Editing() && CanModify();
    if (editing != m_fieldEditing) {
        m_fieldEditing = editing;
        OnEditingChange(this);
    }
}

} // namespace plat
