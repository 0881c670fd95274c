/*
 * Builds the daemon's start-up settings from the machine store and then from the configuration
 * file it leads to. ReadInstalledServer tests each stage before it uses the next: the reader's
 * error code, the settings array, the database, the port and the [Remoting] section, raising
 * plat::EDatabaseError at the first that fails. The [Login] and [Log] numbers are treated
 * differently, as values out of range are pulled into range without an error. The struct
 * initializers double as the fallbacks of the numeric reads, so a missing key leaves its default
 * in place.
 */
#include "appserver/server/InstalledServer.h"

#include "environment/PivotraINI.h"
#include "platform/automation/RpcSettings.h"
#include "platform/core/Exception.h"
#include "platform/core/IniFile.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace appsv {

namespace {

// An empty name stays empty, so that the caller can still tell a missing entry from a path. The
// parts are simply joined, which relies on the folder ending with "/": "/srv/" and "tls.pem" give
// "/srv/tls.pem".
std::string InFolder(const std::string& folder, const std::string& file)
{
    return file.empty() || file.starts_with("/") ? file : folder + file;
}

// Fills the fields of `server` in place. ServerPath must be set before the call, because relative
// certificate and key names are resolved against it.
void ReadRemoting(const plat::TIniFile& file, InstalledServer& server)
{
    const char* section = plat::kRemotingSection;
    for (auto [key, seconds] : {std::pair{"FirstCallTimeout", &server.FirstCallTimeout},
                                std::pair{"FrameTimeout", &server.FrameTimeout},
                                std::pair{"IdleTimeout", &server.IdleTimeout}}) {
        *seconds = file.ReadInteger(section, key, *seconds);
        // A timeout of zero or less stops the start instead of being corrected.
        if (*seconds < 1)
            throw plat::EDatabaseError("[" + std::string(section) + "] " + key + " of " + file.FileName()
                                       + " is not a positive number of seconds: " + std::to_string(*seconds));
    }
    server.AllowPlaintext = file.ReadBool(section, "AllowPlaintext", false);
    // With TLS off both paths stay empty, even when the file names them.
    if (!file.ReadBool(section, plat::kRemotingTls, false))
        return;
    server.TlsCertificate = InFolder(server.ServerPath, file.ReadString(section, plat::kRemotingCertificate, ""));
    server.TlsKey = InFolder(server.ServerPath, file.ReadString(section, plat::kRemotingKey, ""));
    if (server.TlsCertificate.empty() || server.TlsKey.empty())
        throw plat::EDatabaseError("[" + std::string(section) + "] of " + file.FileName()
                                   + " turns TLS on but names no Certificate or no Key");
}

LoginThrottleSettings ReadThrottle(const std::string& iniFile)
{
    const plat::TIniFile ini(iniFile);
    constexpr std::string_view section = "Login";
    LoginThrottleSettings s;
    // Negative waits become 0.
    auto millis = [&](std::string_view key, std::chrono::milliseconds fallback) {
        return std::chrono::milliseconds(std::max(0, ini.ReadInteger(section, key, static_cast<int>(fallback.count()))));
    };
    s.FreeAttempts = std::max(1, ini.ReadInteger(section, "FreeAttempts", s.FreeAttempts));
    s.BackOff = millis("BackOffMs", s.BackOff);
    // Needs BackOff to be read first, as the ceiling may not lie below it: BackOffMs=5000 with
    // MaxBackOffMs=2000 gives 5000 for both.
    s.MaxBackOff = std::max(s.BackOff, millis("MaxBackOffMs", s.MaxBackOff));
    // A negative LockAfter becomes 0, which turns locking out off.
    s.LockAfter = std::max(0, ini.ReadInteger(section, "LockAfter", s.LockAfter));
    // Held in milliseconds but read in seconds, so the default of 15 minutes is offered to the
    // reader as 900.
    s.ResetAfter = std::chrono::seconds(std::max(1, ini.ReadInteger(section, "ResetAfterSeconds", static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(s.ResetAfter).count()))));
    return s;
}

} // namespace

InstalledServer ReadInstalledServer()
{
    const qvx::TPivotraIniS ini;
    if (!ini.ErrorCode.empty() || ini.ServerPath.empty())
        throw plat::EDatabaseError("The application server's installation cannot be read ("
                                   + (ini.ErrorCode.empty() ? std::string("no ServerPath") : ini.ErrorCode)
                                   + "): the machine store key Software\\QVX\\Pivotra must name ServerPath");
    // A file that could not be read shows as DBSettings not being an array, so this test must come
    // before the first At.
    if (!ini.DBSettings.IsArray())
        throw plat::EDatabaseError("The server configuration file " + ini.IniFileName + " cannot be read"
                                   + (ini.ReadError.empty() ? std::string() : ": " + ini.ReadError));

    storage::ServerDbSettings db;
    db.MainUserName = ini.DBSettings.At(0, 1).AsString();
    db.Password = ini.DBSettings.At(0, 2).AsString();
    db.MainDBType = ini.DBSettings.At(0, 3).AsString();
    db.MainDBName = ini.DBSettings.At(0, 4).AsString();
    db.MainServerName = ini.DBSettings.At(0, 5).AsString();
    db.MainConnectionTimeOut = ini.DBSettings.At(0, 6).AsInt();

    InstalledServer server;
    server.ServerPath = ini.ServerPath;
    server.Database = storage::ConfigFromServerSettings(db, ini.ServerPath);
    // SQLite would create a missing file and serve an empty database.
    if (server.Database.Kind == storage::Backend::SQLite && !std::filesystem::exists(server.Database.FilePath))
        throw plat::EDatabaseError("The SQLite database '" + server.Database.FilePath + "' named by "
                                   + ini.IniFileName + " does not exist");
    // Kept in 64 bits until the range is checked. Narrowed at once, 65747 would wrap to 211 and
    // pass for a valid port.
    const std::int64_t port = ini.DBSettings.At(2, 1).AsInteger();
    if (port < 1 || port > 65535)
        throw plat::EDatabaseError("[DBPasswordCtrl] ServerPort of " + ini.IniFileName + " is not a port: "
                                   + std::to_string(port));
    server.Port = static_cast<std::uint16_t>(port);
    const plat::TIniFile file(ini.IniFileName);
    ReadRemoting(file, server);
    server.Throttle = ReadThrottle(ini.IniFileName);
    // The size is multiplied in 64 bits, so a limit of 4 GB or more does not overflow. The default
    // of 10 MiB goes in as 10240 KB.
    server.LogMaxBytes = 1024ull * static_cast<unsigned>(std::max(1, file.ReadInteger("Log", "MaxSizeKB",
                                                                      static_cast<int>(server.LogMaxBytes / 1024))));
    server.LogKeep = std::clamp(file.ReadInteger("Log", "Keep", server.LogKeep), 0, 100);
    return server;
}

} // namespace appsv
