#pragma once

#include "appserver/storage/Sql.h"

#include <string>
#include <string_view>

namespace appsv::storage {

// Where the server's database lives and how to reach it.
struct ConnectionConfig {
    Backend Kind = Backend::SQLite;
    std::string FilePath; // SQLite: the database file
    std::string Host = "127.0.0.1"; // PostgreSQL: server host name or address
    int Port = 5432;
    std::string Database;
    std::string User;
    std::string Password;
    int ConnectTimeoutSeconds = 30;
    // SQLite: how long a writer waits for another connection's lock.
    int BusyTimeoutMs = 5000;

    // "SQLite database '/srv/kestor.db'" or "PostgreSQL server 'db1:5432'
    // database 'kestor' as user 'appsv'": names the target, never the password.
    std::string Describe() const;
};

// The database entries of the server configuration file as read (section
// "DBE Setting"; the password already decoded).
struct ServerDbSettings {
    std::string MainDBType; // "SQLITE" or "POSTGRESQL" (also "PGSQL", "POSTGRES"), any case
    std::string MainServerName; // PostgreSQL: "host" or "host:port"
    std::string MainDBName; // SQLite: file, relative to the server folder; PostgreSQL: database
    std::string MainUserName;
    std::string Password;
    int MainConnectionTimeOut = 300; // seconds
};

// Raises StorageError (Connection) for an unsupported database type or a
// server name whose port is not a number from 1 to 65535.
ConnectionConfig ConfigFromServerSettings(const ServerDbSettings& settings, std::string_view serverPath);

} // namespace appsv::storage
