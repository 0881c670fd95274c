#pragma once

#include "appserver/server/LoginThrottle.h"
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
    // [Remoting] of PivotraS.ini, in seconds: a connection's first call, one
    // frame (or answer), and the time between calls.
    int FirstCallTimeout = 10;
    int FrameTimeout = 30;
    int IdleTimeout = 600;
    // [Remoting] TLS=1: the certificate and key (PEM) the daemon serves with.
    std::string TlsCertificate;
    std::string TlsKey;
    // [Remoting] AllowPlaintext=1: plain TCP beyond the loopback address.
    bool AllowPlaintext = false;
    LoginThrottleSettings Throttle; // [Login]
    // The daemon's log file is rotated past [Log] MaxSizeKB, keeping [Log] Keep old ones.
    std::uint64_t LogMaxBytes = 10 * 1024 * 1024;
    int LogKeep = 5;
};

// Raises plat::EDatabaseError naming what is missing (the reader's error
// code, the database type or the SQLite file), never the password.
InstalledServer ReadInstalledServer();

} // namespace appsv
