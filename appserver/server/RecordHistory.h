#pragma once

#include "platform/core/Variant.h"

#include <string>

namespace appsv {

namespace storage {
class Connection;
}
class Session;

// "History" of APPSV08S.Class1: the change history of the records a
// provider serves, for the session's company, newest first: a list of
// [changed at (UTC text), user, column, old value, new value, kind letter],
// a missing value as Null. Whoever may read the records may read it.
// Raises plat::EOleError for a provider that keeps no history.
plat::Variant RecordHistory(storage::Connection& db, const Session& session, const std::string& providerName);

} // namespace appsv
