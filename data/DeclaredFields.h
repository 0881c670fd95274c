#pragma once

namespace plat {
class TComponent;
class TDataSet;
struct TRecordDeclaration;
} // namespace plat

namespace qvx {

// Gives dataSet the persistent fields of a declared record, as the designer
// would have written them: one field per column this product line carries,
// named after the dataset and the column (cdsMainMB001) and owned by owner,
// with the column's size, caption and width; a column without a caption
// is hidden.
void CreateDeclaredFields(plat::TDataSet& dataSet, const plat::TRecordDeclaration& declaration,
                          plat::TComponent& owner);

} // namespace qvx
