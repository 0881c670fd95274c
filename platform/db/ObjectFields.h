#pragma once

#include "platform/db/Field.h"

namespace plat {

// Columns that hold structured values: a record of values (TADTField), an
// array of values (TArrayField), both held as variant arrays, a reference to
// a row elsewhere (TReferenceField), or a nested table (TDataSetField).
class TObjectField : public TField {
    PLAT_CLASS(TObjectField)
public:
    explicit TObjectField(TComponent* owner);

protected:
    TObjectField(TComponent* owner, TFieldType type);
    Variant ConvertValue(const Variant& value) const override;
    std::string GetText(bool displayText) const override;
    std::string GetAsString() const override { return GetText(false); }
};

class TADTField : public TObjectField {
    PLAT_CLASS(TADTField)
public:
    explicit TADTField(TComponent* owner);
};

class TArrayField : public TObjectField {
    PLAT_CLASS(TArrayField)
public:
    explicit TArrayField(TComponent* owner);
};

class TReferenceField : public TObjectField {
    PLAT_CLASS(TReferenceField)
public:
    explicit TReferenceField(TComponent* owner);

    const std::string& ReferenceTableName() const { return m_referenceTableName; }
    void SetReferenceTableName(const std::string& name) { m_referenceTableName = name; }

protected:
    Variant ConvertValue(const Variant& value) const override;

private:
    std::string m_referenceTableName;
};

// A column whose value per row is a table of detail rows; the dataset that
// names this field as its DataSetField shows the detail rows of the
// master's current row.
class TDataSetField : public TObjectField {
    PLAT_CLASS(TDataSetField)
public:
    explicit TDataSetField(TComponent* owner);
    ~TDataSetField() override;

    TDataSet* NestedDataSet() const { return m_nested; }
    // Called by the nested dataset when it attaches or detaches.
    void SetNestedDataSet(TDataSet* dataSet) { m_nested = dataSet; }

protected:
    Variant ConvertValue(const Variant& value) const override;

private:
    TDataSet* m_nested = nullptr;
};

} // namespace plat
