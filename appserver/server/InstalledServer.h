#pragma once

#include "appserver/storage/ConnectionConfig.h"

#include <cstdint>
#include <string>

namespace appsv {

// What the application server takes from its installation: the machine
// store's ServerPath and the server configuration file PivotraS.ini there.
struct InstalledServer {
    std::string ServerPath; // ends with "/"
    storage::ConnectionConfig Database;
    std::uint16_t Port = 211; // [DBPasswordCtrl] ServerPort
    int IdleTimeout = 600; // [Remoting] IdleTimeout, seconds
};

// Raises plat::EDatabaseError naming what is missing (the reader's error
// code, the database type or the SQLite file), never the password.
InstalledServer ReadInstalledServer();

} // namespace appsv
