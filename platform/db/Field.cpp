/*
 * Holds a column's settings and carries its value to and from the dataset's current record. The
 * typed getters and IsNull read through Value, while ordinary writes end in SetValue, which
 * checks, converts, validates, stores and then notifies. Subclasses adapt the conversions by
 * overriding the protected virtuals. The owning dataset, name, size and kind cannot change while
 * the dataset is open; visibility, label, width and alignment can, and send it deLayoutChange.
 */
#include "platform/db/Field.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/db/DataSet.h"
#include "platform/rtti/ClassBuilder.h"

namespace plat {

const TClassInfo& TField::StaticClass()
{
    // The Stored predicates look at the raw members because DisplayLabel() and DisplayWidth() fall
    // back to other values: a label taken from the field name or a default width does not count as
    // set.
    static const TClassInfo& info = TClassBuilder<TField, TComponent>("TField")
        .Ordinal("Alignment", &TField::Alignment, &TField::SetAlignment, AlignmentTypeInfo(), taLeftJustify)
        .String("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel)
        .Stored([](const TField& f) { return !f.m_displayLabel.empty(); })
        .Integer("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth)
        .Stored([](const TField& f) { return f.m_displayWidth > 0; })
        .String("EditMask", &TField::EditMask, &TField::SetEditMask)
        .Ordinal("FieldKind", &TField::FieldKind, &TField::SetFieldKind, FieldKindTypeInfo(), fkData)
        .String("FieldName", &TField::FieldName, &TField::SetFieldName)
        .String("KeyFields", &TField::KeyFields, &TField::SetKeyFields)
        .Object("LookupDataSet", &TField::LookupDataSet, &TField::SetLookupDataSet)
        .String("LookupKeyFields", &TField::LookupKeyFields, &TField::SetLookupKeyFields)
        .String("LookupResultField", &TField::LookupResultField, &TField::SetLookupResultField)
        .Boolean("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly, false)
        .Boolean("Required", &TField::Required, &TField::SetRequired, false)
        .Integer("Size", &TField::Size, &TField::SetSize, 0)
        .Boolean("Visible", &TField::Visible, &TField::SetVisible, true)
        .Event("OnChange", &TField::OnChange, "TFieldNotifyEvent")
        .Event("OnGetText", &TField::OnGetText, "TFieldGetTextEvent")
        .Event("OnSetText", &TField::OnSetText, "TFieldSetTextEvent")
        .Event("OnValidate", &TField::OnValidate, "TFieldNotifyEvent")
        .Build();
    return info;
}

TField::TField(TComponent* owner)
    : TField(owner, ftUnknown)
{
}

TField::TField(TComponent* owner, TFieldType dataType, int size)
    : TComponent(owner)
    , m_dataType(dataType)
    , m_size(size)
{
}

TField::~TField()
{
    // The dataset refers to its fields by pointer, so it must drop this one before the object is
    // gone.
    if (m_dataSet)
        m_dataSet->RemoveField(this);
}

void TField::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    // Both datasets are checked before either is touched, so a refusal leaves the field where it
    // was. Passing the present dataset has already returned above, even when it is open; null only
    // detaches.
    if ((m_dataSet && m_dataSet->Active()) || (dataSet && dataSet->Active()))
        throw EDatabaseError(Where() + "Cannot perform this operation on an open dataset");
    if (m_dataSet)
        m_dataSet->RemoveField(this);
    if (dataSet)
        dataSet->AddField(this);
    m_dataSet = dataSet;
}

void TField::SetParentComponent(TComponent* parent)
{
    if (auto* dataSet = dynamic_cast<TDataSet*>(parent))
        SetDataSet(dataSet);
}

// Refused while the dataset is open, as are SetSize and SetFieldKind; a field without a dataset
// accepts the change at any time.
void TField::SetFieldName(const std::string& name)
{
    if (m_dataSet && m_dataSet->Active())
        throw EDatabaseError(Where() + "Cannot perform this operation on an open dataset");
    m_fieldName = name;
}

void TField::SetSize(int size)
{
    if (m_dataSet && m_dataSet->Active())
        throw EDatabaseError(Where() + "Cannot perform this operation on an open dataset");
    m_size = size;
}

void TField::SetFieldKind(TFieldKind kind)
{
    if (m_dataSet && m_dataSet->Active())
        throw EDatabaseError(Where() + "Cannot perform this operation on an open dataset");
    m_fieldKind = kind;
}

int TField::Index() const
{
    // Searched for on each call instead of being stored, so moving fields leaves no number to
    // correct here. -1 means detached or not listed.
    if (!m_dataSet)
        return -1;
    for (int i = 0; i < m_dataSet->FieldCount(); ++i) {
        if (m_dataSet->Fields(i) == this)
            return i;
    }
    return -1;
}

void TField::SetIndex(int index)
{
    if (m_dataSet)
        m_dataSet->MoveField(this, index);
}

void TField::SetVisible(bool value)
{
    if (m_visible == value)
        return;
    m_visible = value;
    if (m_dataSet)
        m_dataSet->DataEvent(deLayoutChange);
}

void TField::SetDisplayLabel(const std::string& label)
{
    // A label equal to the field name is kept as empty, so it follows a later rename: with name
    // and label "Price", renaming the field to "Cost" makes DisplayLabel return "Cost".
    m_displayLabel = label == m_fieldName ? std::string() : label;
    if (m_dataSet)
        m_dataSet->DataEvent(deLayoutChange);
}

void TField::SetDisplayWidth(int width)
{
    m_displayWidth = width;
    if (m_dataSet)
        m_dataSet->DataEvent(deLayoutChange);
}

void TField::SetAlignment(TAlignment value)
{
    m_alignment = value;
    if (m_dataSet)
        m_dataSet->DataEvent(deLayoutChange);
}

Variant TField::Value() const
{
    // This comes first so that an OnValidate handler sees the new value through Value and the
    // getters built on it, though it is not stored yet.
    if (m_validating)
        return m_pending;
    if (m_fieldKind == fkAggregate)
        return ComputedValue();
    if (!m_dataSet || !m_dataSet->Active() || m_fieldNo < 0)
        return Variant::Null();
    return m_dataSet->GetFieldValue(*this);
}

void TField::SetValue(const Variant& value)
{
    CheckCanModify();
    // Empty and null values skip ConvertValue and are stored as Null, so an override gets only
    // values that hold something.
    Variant converted = value.Deref().IsClear() ? Variant::Null() : ConvertValue(value.Deref());
    if (OnValidate) {
        // Value returns m_pending while the flag is set. Both are reset on either way out; left
        // set after a refusal, Value would go on returning the refused value.
        m_pending = converted;
        m_validating = true;
        try {
            OnValidate(this);
        } catch (...) {
            m_validating = false;
            m_pending = Variant();
            throw;
        }
        m_validating = false;
        m_pending = Variant();
    }
    // Reached only when the handler did not throw. OnChange follows the store, so its handler
    // reads the value from the dataset.
    m_dataSet->SetFieldValue(*this, converted);
    OnChange(this);
}

Variant TField::OldValue() const
{
    return m_dataSet && m_dataSet->Active() ? m_dataSet->GetOldValue(*this) : Variant::Null();
}

Variant TField::CurValue() const
{
    return m_dataSet && m_dataSet->Active() ? m_dataSet->GetCurValue(*this) : Variant::Null();
}

void TField::SetNewValue(const Variant& value)
{
    if (!m_dataSet)
        throw EDatabaseError("Field '" + DisplayLabel() + "' has no dataset");
    // Only the conversion of SetValue is repeated here: CheckCanModify, OnValidate and OnChange
    // play no part.
    m_dataSet->SetReconcileValue(*this, value.Deref().IsClear() ? Variant::Null() : ConvertValue(value.Deref()));
}

// Does not itself ask for edit or insert state, so a control can call it before editing starts;
// CheckCanModify adds that condition. Calculated and lookup fields answer true only in
// dsCalcFields, aggregates never.
bool TField::CanModify() const
{
    if (m_readOnly || !m_dataSet)
        return false;
    if (m_fieldKind == fkCalculated || m_fieldKind == fkLookup)
        return m_dataSet->State() == dsCalcFields;
    return m_dataSet->CanModify() && m_fieldKind == fkData;
}

void TField::CheckCanModify() const
{
    if (!m_dataSet)
        throw EDatabaseError("Field '" + DisplayLabel() + "' has no dataset");
    if (m_readOnly || m_fieldKind == fkAggregate || (m_fieldKind == fkData && !m_dataSet->CanModify()))
        throw EDatabaseError(Where() + "Field '" + DisplayLabel() + "' cannot be modified");
    const TDataSetState state = m_dataSet->State();
    // Calculated and lookup fields are written in dsCalcFields alone, and a data field is refused
    // in that state, so a calculation cannot change stored columns.
    const bool calculated = m_fieldKind == fkCalculated || m_fieldKind == fkLookup;
    if (calculated ? state != dsCalcFields : (state != dsEdit && state != dsInsert))
        throw EDatabaseError(Where() + "Dataset not in edit or insert mode");
}

void TField::FocusControl()
{
    if (m_dataSet)
        m_dataSet->DataEvent(deFocusControl, this);
}

void TField::SetText(const std::string& text)
{
    // An assigned handler replaces the type's conversion entirely, so it has to store the value
    // itself.
    if (OnSetText)
        OnSetText(this, text);
    else
        SetTextValue(text);
}

bool TField::IsValidChar(char c) const
{
    // Without the cast, bytes from 128 up would be negative where char is signed and would be
    // refused like control characters.
    return static_cast<unsigned char>(c) >= ' ' || c == '\t';
}

std::string TField::TextFor(bool displayText) const
{
    if (OnGetText) {
        // The text starts empty, so a handler that sets nothing yields an empty text, not the
        // value.
        std::string text;
        OnGetText(const_cast<TField*>(this), text, displayText);
        return text;
    }
    return GetText(displayText);
}

Variant TField::ConvertValue(const Variant& value) const
{
    return value;
}

std::string TField::GetText(bool) const
{
    return GetAsString();
}

std::string TField::GetAsString() const
{
    const Variant value = Value();
    // Null reads as empty text here and as 0 or false in the getters below; ask IsNull to tell
    // them apart.
    if (value.IsClear())
        return {};
    if (value.IsArray() || value.IsDispatch())
        RaiseTypeError("String");
    return value.AsString();
}

std::int64_t TField::GetAsInteger() const
{
    const Variant value = Value();
    if (value.IsClear())
        return 0;
    // Text is parsed by StrToInt64, as GetAsFloat and GetAsDateTime use their own parsers, instead
    // of going through the variant's conversion.
    if (value.Type() == VarType::String)
        return StrToInt64(value.AsString());
    if (value.IsArray() || value.IsDispatch())
        RaiseTypeError("Integer");
    return value.AsInteger();
}

double TField::GetAsFloat() const
{
    const Variant value = Value();
    if (value.IsClear())
        return 0;
    if (value.Type() == VarType::String)
        return StrToFloat(value.AsString());
    if (value.IsArray() || value.IsDispatch())
        RaiseTypeError("Float");
    return value.AsFloat();
}

bool TField::GetAsBoolean() const
{
    const Variant value = Value();
    if (value.IsClear())
        return false;
    if (value.IsArray() || value.IsDispatch())
        RaiseTypeError("Boolean");
    return value.AsBoolean();
}

double TField::GetAsDateTime() const
{
    const Variant value = Value();
    if (value.IsClear())
        return 0;
    if (value.Type() == VarType::String)
        return StrToDateTime(value.AsString());
    if (value.IsArray() || value.IsDispatch())
        RaiseTypeError("DateTime");
    return value.AsDate();
}

void TField::RaiseTypeError(const char* asType) const
{
    throw EDatabaseError(Where() + "Field '" + DisplayLabel() + "' cannot be accessed as type " + asType);
}

void TField::RaiseConvertError(const std::string& text, const char* what) const
{
    throw EConvertError("'" + text + "' is not a valid " + what + " for field '" + DisplayLabel() + "'");
}

std::string TField::Where() const
{
    // An unnamed dataset gives no prefix; one named "Orders" gives "Orders: ".
    return m_dataSet && !m_dataSet->Name().empty() ? m_dataSet->Name() + ": " : std::string();
}

} // namespace plat
