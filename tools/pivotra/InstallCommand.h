#pragma once

#include "appserver/storage/PasswordHash.h"
#include "tools/pivotra/Command.h"

#include <string>

namespace pivotra {

// What `pivotra install` makes (docs/pivotra.md).
struct InstallOptions {
    std::string Folder; // absolute
    std::string ServerLibrary; // absolute path of libappsv08s.so
    std::string HostLibrary; // absolute path of libkestorhost.so (the shell's Manager object)
    std::string ClientAddress = "127.0.0.1"; // 127.0.0.1: the client creates the server in process
    int Port = 211;
    std::string DbType = "SQLITE"; // or POSTGRESQL
    std::string DbServer; // PostgreSQL host[:port]
    std::string DbName; // PostgreSQL database; SQLite: kestor.db in the server folder
    std::string DbUser;
    std::string DbPassword;
    std::string AdminPassword;
    std::string UserPassword;
    appsv::storage::HashCost Cost = appsv::storage::HashCost::Interactive;
    bool Force = false; // replace an existing SQLite database
    bool Tls = false; // a key and certificate for the daemon, TLS on for server and client
    bool Demo = false; // the demo companies, users and records; else the administrator alone
};

// Writes the machine store, PivotraC.ini, PivotraS.ini, the Log folders and
// the seeded database. Raises on failure, naming the file or the database,
// and removes what it made.
void Install(const InstallOptions& options);

} // namespace pivotra
