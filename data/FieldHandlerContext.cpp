/*
 * Decides whether a validate handler has anything to check, a field without a dataset having
 * nothing, and ends a refused edit with message and abort.
 */
#include "data/FieldHandlerContext.h"

#include "platform/core/Exception.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace qvx {

bool ChecksFieldValue(const plat::TField& field)
{
    const plat::TDataSet* dataSet = field.DataSet();
    if (!dataSet || (dataSet->State() != plat::dsEdit && dataSet->State() != plat::dsInsert))
        return false;
    return !field.AsString().empty();
}

void RefuseFieldValue(IFieldHandlerContext& context, const std::string& code)
{
    context.ShowCodedMessage("E", code);
    plat::Abort();
}

} // namespace qvx
