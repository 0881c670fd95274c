#include "appserver/storage/ConnectionFactory.h"

#include "appserver/storage/SqliteConnection.h"
#include "appserver/storage/StorageError.h"

#include "platform/core/DynamicLibrary.h"

namespace appsv::storage {

namespace {

// Loaded once for the process and never unloaded: every PostgreSQL
// connection's code lives in it. A failed load is not kept, so a module
// installed later is found at the next attempt.
PgDriverEntry LoadPgDriver()
{
    static plat::TDynamicLibrary module;
    static PgDriverEntry entry = [] {
        if (!module.Load(kPgDriverModule))
            throw StorageError(StorageErrorKind::Connection,
                std::string("the PostgreSQL driver ") + kPgDriverModule + " cannot be loaded: " + module.LastError());
        auto found = module.SymbolAs<PgDriverEntry>(kPgDriverEntry);
        if (!found)
            throw StorageError(StorageErrorKind::Connection,
                std::string("the PostgreSQL driver ") + kPgDriverModule + " is not usable: " + module.LastError());
        return found;
    }();
    return entry;
}

} // namespace

// Apart from the rest of Connection so that the driver module links the
// connection's base without the drivers themselves.
std::unique_ptr<Connection> Connection::Open(const ConnectionConfig& config)
{
    if (config.Kind == Backend::SQLite)
        return std::make_unique<SqliteConnection>(config);
    return std::unique_ptr<Connection>(LoadPgDriver()(config));
}

} // namespace appsv::storage
