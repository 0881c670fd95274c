#pragma once

#include "platform/core/Variant.h"

#include <string>

namespace appsv {

namespace storage {
class Connection;
}

// The rows a lookup window offers: [title GB, title English, column names,
// rows], each row a list of texts in column order, key first; empty for a
// window that does not exist. Only the allow-listed lookup tables are read;
// any other table raises plat::EOleError. `limit` is clamped to 1..1000.
plat::Variant LookupAnswer(storage::Connection& db, const std::string& table, const std::string& windowNo,
                           const std::string& companyId, const std::string& startKey, int limit);

} // namespace appsv
