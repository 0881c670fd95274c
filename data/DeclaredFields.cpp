/*
 * Builds a field object for each column of a record declaration, configures it and attaches it to
 * the dataset.
 */
#include "data/DeclaredFields.h"

#include "platform/db/DataSet.h"
#include "platform/db/NumericFields.h"
#include "platform/db/RecordDeclaration.h"
#include "platform/db/StringField.h"

#include <memory>

namespace qvx {

using namespace plat;

namespace {

std::unique_ptr<TField> NewField(const TRecordColumn& column, TComponent& owner)
{
    // Columns of kinds other than Float become string fields, and only those take the column's
    // size.
    if (column.Kind == TColumnKind::Float)
        return std::make_unique<TFloatField>(&owner);
    auto field = std::make_unique<TStringField>(&owner);
    field->SetSize(column.Size);
    return field;
}

} // namespace

void CreateDeclaredFields(TDataSet& dataSet, const TRecordDeclaration& declaration, TComponent& owner)
{
    for (const TRecordColumn* column : declaration.LineColumns()) {
        // The pointer holds the field until it is attached, so a setter that raises leaves no
        // half-built field behind.
        std::unique_ptr<TField> field = NewField(*column, owner);
        field->SetName(dataSet.Name() + column->Name);
        field->SetFieldName(column->Name);
        field->SetDisplayLabel(column->DisplayLabel);
        field->SetVisible(!column->DisplayLabel.empty());
        // A width of 0 or less leaves the field's own default.
        if (column->DisplayWidth > 0)
            field->SetDisplayWidth(column->DisplayWidth);
        field->SetDataSet(&dataSet);
        field.release(); // owned by owner from here
    }
}

} // namespace qvx
