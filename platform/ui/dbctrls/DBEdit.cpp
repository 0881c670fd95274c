/*
 * Binds a masked edit box to one field. The box is writable only while the link is editing, so the
 * key handlers ask for edit state before a key can change the text. Change then marks the link
 * modified, and UpdateData stores the text. Focus decides which form of the value DataChange
 * shows, and leaving the box writes the record before focus is given up.
 */
#include "platform/ui/dbctrls/DBEdit.h"

#include "platform/core/OSServices.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtti/ClassBuilder.h"

namespace plat {

const TClassInfo& TDBEdit::StaticClass()
{
    using C = TDBEdit;
    static const TClassInfo& info = TClassBuilder<C, TMaskEdit>("TDBEdit")
        .String("DataField", &C::DataField, &C::SetDataField)
        .Object("DataSource", &C::DataSource, &C::SetDataSource)
        .Boolean("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false)
        .Build();
    return info;
}

TDBEdit::TDBEdit(TComponent* owner)
    : TMaskEdit(owner)
    , TDataBinding(static_cast<TComponent&>(*this))
{
    // Starts locked; EditingChange lifts this when the link enters edit state and sets it again
    // afterwards.
    TCustomEdit::SetReadOnly(true);
    DataLink().OnDataChange = [this](TObject*) { DataChange(); };
    DataLink().OnEditingChange = [this](TObject*) { EditingChange(); };
    DataLink().OnUpdateData = [this](TObject*) { UpdateData(); };
    DataLink().OnFocusControl = [this](TObject*) { FocusIfPossible(*this); };
}

TDBEdit::~TDBEdit() = default;

void TDBEdit::SetDataField(const std::string& name)
{
    TDataBinding::SetDataField(name);
}

void TDBEdit::Notification(TComponent* component, TOperation operation)
{
    TMaskEdit::Notification(component, operation);
    DataSourceRemoved(component, operation);
}

void TDBEdit::DataChange()
{
    TField* field = Field();
    if (!field) {
        TMaskEdit::SetText("");
        return;
    }
    // Mask and length limit are set before the text, so the text is fitted to this field's rules
    // and not to those of the field shown before.
    if (EditMask() != field->EditMask())
        SetEditMask(field->EditMask());
    if (field->DataType() == ftString && MaxLength() == 0)
        SetMaxLength(field->Size());
    TMaskEdit::SetText(m_focused && DataLink().CanModify() ? field->Text() : field->DisplayText());
}

void TDBEdit::EditingChange()
{
    TCustomEdit::SetReadOnly(!DataLink().Editing());
}

void TDBEdit::UpdateData()
{
    Field()->SetText(TMaskEdit::Text());
}

void TDBEdit::Change()
{
    DataLink().Modified();
    TMaskEdit::Change();
}

void TDBEdit::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // Delete and Shift+Insert change the text without a printable character, so KeyPress would not
    // ask for edit state on their behalf.
    if (key == VK_DELETE || (key == VK_INSERT && (shift & ssShift)))
        DataLink().Edit();
    TMaskEdit::KeyDown(key, shift);
}

void TDBEdit::KeyPress(char& key)
{
    TMaskEdit::KeyPress(key);
    const auto byte = static_cast<unsigned char>(key);
    // The test uses the unsigned byte because a character such as 0xE9 is -23 as a signed char and
    // would pass for a control key. Control keys skip the field's character check.
    if (byte >= ' ' && Field() && !Field()->IsValidChar(key)) {
        Beep();
        key = 0;
        return;
    }
    constexpr unsigned char ctrlV = 0x16, ctrlX = 0x18;
    if (byte >= ' ' || byte == '\b' || byte == ctrlV || byte == ctrlX) {
        DataLink().Edit();
    } else if (byte == 0x1B) {
        DataLink().Reset();
        SelectAll();
        key = 0;
    }
}

void TDBEdit::SetFocused(bool focused)
{
    if (focused == m_focused)
        return;
    // The flag must change before Reset, since the refresh that follows reads it to choose between
    // edit text and display text.
    m_focused = focused;
    DataLink().Reset();
}

void TDBEdit::ExitControl()
{
    try {
        UpdateRecordOnExit(*this);
    } catch (...) {
        // The write failed: m_focused stays true, so the typed text is kept for correction, and
        // the rethrow keeps CM_EXIT from reaching the base class.
        SelectAll();
        throw;
    }
    SetFocused(false);
}

void TDBEdit::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_ENTER:
        SetFocused(true);
        break;
    case CM_EXIT:
        ExitControl();
        break;
    default:
        break;
    }
    TMaskEdit::WndProc(message);
}

} // namespace plat
