#pragma once

#include "appserver/storage/Connection.h"

#include "platform/core/DynamicLibrary.h"

#include <string>

namespace appsv::storage {

// The PostgreSQL driver is a module of its own, loaded by Connection::Open
// the first time a PostgreSQL connection is asked for: an installation on
// SQLite then maps neither libpq nor the Kerberos, LDAP and TLS libraries it
// pulls in. The module lies in the library folder, beside the platform
// library, and exports one C-linkage entry that makes a connection.
inline constexpr const char* kPgDriverModule = "libappsv_pg.so";
inline constexpr const char* kPgDriverEntry = "appsv_OpenPgConnection";
using PgDriverEntry = Connection* (*)(const ConnectionConfig& config);

// Loads the driver from `fileName` into `module` and finds its entry.
// Raises StorageError (Connection) naming the file and the loader's reason.
PgDriverEntry LoadPgDriver(plat::TDynamicLibrary& module, const std::string& fileName);

} // namespace appsv::storage
