#include "appserver/storage/ConnectionFactory.h"

#include "appserver/storage/SqliteConnection.h"
#include "appserver/storage/StorageError.h"

namespace appsv::storage {

namespace {

// Loaded once for the process and never unloaded: every PostgreSQL
// connection's code lives in it. A failed load is not kept, so a module
// installed later is found at the next attempt.
PgDriverEntry ProcessPgDriver()
{
    static plat::TDynamicLibrary module;
    static const PgDriverEntry entry = LoadPgDriver(module, kPgDriverModule);
    return entry;
}

} // namespace

PgDriverEntry LoadPgDriver(plat::TDynamicLibrary& module, const std::string& fileName)
{
    if (const std::string why = module.LoadModule(fileName, {kPgDriverEntry}); !why.empty())
        throw StorageError(StorageErrorKind::Connection, "the PostgreSQL driver " + fileName + " " + why);
    return module.SymbolAs<PgDriverEntry>(kPgDriverEntry);
}

// Apart from the rest of Connection so that the driver module links the
// connection's base without the drivers themselves.
std::unique_ptr<Connection> Connection::Open(const ConnectionConfig& config)
{
    if (config.Kind == Backend::SQLite)
        return std::make_unique<SqliteConnection>(config);
    return std::unique_ptr<Connection>(ProcessPgDriver()(config));
}

} // namespace appsv::storage
