#pragma once

#include "platform/classes/Component.h"
#include "platform/core/Variant.h"
#include "platform/db/DbTypes.h"
#include "platform/rtti/Method.h"

#include <cstdint>
#include <string>

namespace plat {

class TDataSet;
class TField;

using TFieldNotifyEvent = TEvent<TField*>;
// Sender, var Text, DisplayText (true for showing, false for editing).
using TFieldGetTextEvent = TEvent<TField*, std::string&, bool>;
using TFieldSetTextEvent = TEvent<TField*, const std::string&>;

// One column of a dataset, seen through its current record. Values live in
// the dataset's record buffer; a field converts them to and from its type.
// Writing goes through one path (CheckCanModify, conversion, OnValidate,
// store, OnChange), so a refused value leaves the record as it was.
class TField : public TComponent {
    PLAT_CLASS(TField)
public:
    explicit TField(TComponent* owner);
    ~TField() override;

    TDataSet* DataSet() const { return m_dataSet; }
    // Raises EDatabaseError while the dataset is open.
    void SetDataSet(TDataSet* dataSet);

    const std::string& FieldName() const { return m_fieldName; }
    void SetFieldName(const std::string& name);
    TFieldType DataType() const { return m_dataType; }
    int Size() const { return m_size; }
    void SetSize(int size);
    TFieldKind FieldKind() const { return m_fieldKind; }
    void SetFieldKind(TFieldKind kind);
    int FieldNo() const { return m_fieldNo; }
    // Position among the dataset's fields.
    int Index() const;
    void SetIndex(int index);

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    bool Required() const { return m_required; }
    void SetRequired(bool value) { m_required = value; }
    // The field name when no label is set.
    std::string DisplayLabel() const { return m_displayLabel.empty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const std::string& label);
    int DisplayWidth() const { return m_displayWidth > 0 ? m_displayWidth : DefaultDisplayWidth(); }
    void SetDisplayWidth(int width);
    const std::string& EditMask() const { return m_editMask; }
    void SetEditMask(const std::string& mask) { m_editMask = mask; }
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);

    // Lookup fields: the value of LookupResultField in the LookupDataSet row
    // whose LookupKeyFields equal this dataset's KeyFields.
    TDataSet* LookupDataSet() const { return m_lookupDataSet; }
    void SetLookupDataSet(TDataSet* dataSet) { m_lookupDataSet = dataSet; }
    const std::string& KeyFields() const { return m_keyFields; }
    void SetKeyFields(const std::string& value) { m_keyFields = value; }
    const std::string& LookupKeyFields() const { return m_lookupKeyFields; }
    void SetLookupKeyFields(const std::string& value) { m_lookupKeyFields = value; }
    const std::string& LookupResultField() const { return m_lookupResultField; }
    void SetLookupResultField(const std::string& value) { m_lookupResultField = value; }

    // The value of the current record; while OnValidate runs, the value
    // about to be stored.
    Variant Value() const;
    void SetValue(const Variant& value);
    bool IsNull() const { return Value().IsClear(); }
    void Clear() { SetValue(Variant::Null()); }
    // The value as read from the provider, the value now, and (while a
    // reconcile handler runs) the provider's current value.
    Variant OldValue() const;
    Variant NewValue() const { return Value(); }
    // Only while a reconcile handler runs: the corrected value (raCorrect).
    void SetNewValue(const Variant& value);
    Variant CurValue() const;

    std::string AsString() const { return GetAsString(); }
    void SetAsString(const std::string& value) { SetAsStringValue(value); }
    std::int64_t AsInteger() const { return GetAsInteger(); }
    void SetAsInteger(std::int64_t value) { SetAsIntegerValue(value); }
    double AsFloat() const { return GetAsFloat(); }
    void SetAsFloat(double value) { SetAsFloatValue(value); }
    bool AsBoolean() const { return GetAsBoolean(); }
    void SetAsBoolean(bool value) { SetAsBooleanValue(value); }
    double AsDateTime() const { return GetAsDateTime(); }
    void SetAsDateTime(double value) { SetAsDateTimeValue(value); }

    // The text for editing and for display; OnGetText decides when assigned.
    std::string Text() const { return TextFor(false); }
    std::string DisplayText() const { return TextFor(true); }
    // Typing: OnSetText when assigned, else the type's text conversion. A
    // text the type cannot read raises EConvertError and stores nothing.
    void SetText(const std::string& text);
    // Whether a text could be typed into this field at all.
    virtual bool IsValidChar(char c) const;

    // The field kind can be written in this state (data fields in edit or
    // insert, calculated fields while calculating). Raises EDatabaseError.
    void CheckCanModify() const;
    bool CanModify() const;
    void FocusControl();

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    // A field written inside a dataset's object in a form resource belongs
    // to that dataset: the resource reader passes the dataset here.
    void SetParentComponent(TComponent* parent);

protected:
    TField(TComponent* owner, TFieldType dataType, int size = 0);
    void SetDataType(TFieldType type) { m_dataType = type; }

    // The value in the field's own storage type; raises EConvertError.
    virtual Variant ConvertValue(const Variant& value) const;
    virtual std::string GetText(bool displayText) const;
    // The type's own reading of a typed text.
    virtual void SetTextValue(const std::string& text) { SetAsStringValue(text); }
    virtual int DefaultDisplayWidth() const { return m_size > 0 ? m_size : 10; }
    // The value of a field that is not kept in the record (aggregates).
    virtual Variant ComputedValue() const { return Variant::Null(); }

    virtual std::string GetAsString() const;
    virtual void SetAsStringValue(const std::string& value) { SetValue(Variant(value)); }
    virtual std::int64_t GetAsInteger() const;
    virtual void SetAsIntegerValue(std::int64_t value) { SetValue(Variant(value)); }
    virtual double GetAsFloat() const;
    virtual void SetAsFloatValue(double value) { SetValue(Variant(value)); }
    virtual bool GetAsBoolean() const;
    virtual void SetAsBooleanValue(bool value) { SetValue(Variant(value)); }
    virtual double GetAsDateTime() const;
    virtual void SetAsDateTimeValue(double value) { SetValue(Variant::FromDate(value)); }

    [[noreturn]] void RaiseTypeError(const char* asType) const;
    [[noreturn]] void RaiseConvertError(const std::string& text, const char* what) const;
    // "Name: " prefix of the dataset for messages, or nothing.
    std::string Where() const;

private:
    friend class TDataSet;

    std::string TextFor(bool displayText) const;

    TDataSet* m_dataSet = nullptr;
    std::string m_fieldName;
    TFieldType m_dataType = ftUnknown;
    int m_size = 0;
    TFieldKind m_fieldKind = fkData;
    int m_fieldNo = -1;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_required = false;
    std::string m_displayLabel;
    int m_displayWidth = 0;
    std::string m_editMask;
    TAlignment m_alignment = taLeftJustify;
    TDataSet* m_lookupDataSet = nullptr;
    std::string m_keyFields;
    std::string m_lookupKeyFields;
    std::string m_lookupResultField;
    bool m_validating = false;
    Variant m_pending;
};

} // namespace plat
