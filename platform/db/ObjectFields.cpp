/*
 * Registers the structured column classes for runtime lookup and decides which values each of them
 * takes on storing. The base class takes variant arrays and shows its type name in place of the
 * contents; record and array columns differ from it just in their type tag. References drop the
 * array check, and dataset columns refuse every write, since their rows belong to the nested
 * dataset.
 */
#include "platform/db/ObjectFields.h"

#include "platform/db/DataSet.h"
#include "platform/rtti/ClassBuilder.h"

namespace plat {

const TClassInfo& TObjectField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TObjectField, TField>("TObjectField").Build();
    return info;
}

TObjectField::TObjectField(TComponent* owner)
    : TObjectField(owner, ftADT)
{
}

TObjectField::TObjectField(TComponent* owner, TFieldType type)
    : TField(owner, type)
{
}

Variant TObjectField::ConvertValue(const Variant& value) const
{
    if (!value.IsArray())
        RaiseTypeError("Array");
    return value;
}

std::string TObjectField::GetText(bool) const
{
    // The stored value is not read, so each row of the column shows the same text, and GetAsString
    // answers it too.
    return "(" + std::string(FieldTypeName(DataType())) + ")";
}

const TClassInfo& TADTField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TADTField, TObjectField>("TADTField").Build();
    return info;
}

TADTField::TADTField(TComponent* owner)
    : TObjectField(owner, ftADT)
{
}

const TClassInfo& TArrayField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TArrayField, TObjectField>("TArrayField").Build();
    return info;
}

TArrayField::TArrayField(TComponent* owner)
    : TObjectField(owner, ftArray)
{
}

const TClassInfo& TReferenceField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TReferenceField, TObjectField>("TReferenceField")
        .String("ReferenceTableName", &TReferenceField::ReferenceTableName, &TReferenceField::SetReferenceTableName)
        .Build();
    return info;
}

TReferenceField::TReferenceField(TComponent* owner)
    : TObjectField(owner, ftReference)
{
}

Variant TReferenceField::ConvertValue(const Variant& value) const
{
    // Replaces the base class's array check: a reference is kept in whatever form it arrives,
    // without conversion.
    return value;
}

const TClassInfo& TDataSetField::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TDataSetField, TObjectField>("TDataSetField")
        .Object("NestedDataSet", &TDataSetField::NestedDataSet)
        .Build();
    return info;
}

TDataSetField::TDataSetField(TComponent* owner)
    : TObjectField(owner, ftDataSet)
{
}

TDataSetField::~TDataSetField()
{
    // The pointer is not owned and is null while no dataset is attached. An attached dataset has
    // to hear of the destruction here, before its field is gone.
    if (m_nested)
        m_nested->DataSetFieldDestroyed();
}

Variant TDataSetField::ConvertValue(const Variant&) const
{
    throw EDatabaseError(Where() + "Field '" + DisplayLabel() + "' holds detail rows: write them through its nested dataset");
}

} // namespace plat
