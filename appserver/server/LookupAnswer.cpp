/*
 * Packs one lookup window's titles, column names and rows into nested variant arrays, after
 * checking the table name before the first query.
 */
#include "appserver/server/LookupAnswer.h"

#include "appserver/server/ServerContext.h"
#include "appserver/server/VariantValues.h"
#include "appserver/storage/LookupRepository.h"
#include "platform/core/Exception.h"

#include <algorithm>

namespace appsv {

plat::Variant LookupAnswer(storage::Connection& db, const std::string& table, const std::string& windowNo,
                           const std::string& companyId, const std::string& startKey, int limit)
{
    if (storage::LookupRepository::ColumnsOf(table).empty())
        throw plat::EOleError("Lookup refused: '" + LogText(table) + "' is not a lookup table");
    storage::LookupRepository lookups(db);
    const auto window = lookups.FindWindow(table, windowNo);
    // An unknown window gives an empty variant, whereas an unknown table raises.
    if (!window)
        return {};
    const auto rows = lookups.Rows(table, windowNo, companyId, startKey, std::clamp(limit, 1, 1000));
    if (!rows)
        return {};
    // A window without rows still gets its titles and columns, with an empty list in the last
    // place.
    std::vector<plat::Variant> list;
    for (const auto& row : rows->Rows)
        list.push_back(TextList(row));
    return plat::Variant::ArrayOf({plat::Variant(window->TitleGb), plat::Variant(window->TitleEn),
                                   TextList(rows->Columns), plat::Variant::ArrayOf(std::move(list))});
}

} // namespace appsv
