/*
 * Turns the server's database settings into a ConnectionConfig and describes such a target for
 * messages. The type name is trimmed and compared without regard to case; it decides which fields
 * are filled, and the others keep their defaults. Only the texts are checked here, nothing is
 * opened or contacted.
 */
#include "appserver/storage/ConnectionConfig.h"

#include "appserver/storage/StorageError.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace appsv::storage {

namespace {

std::string Upper(std::string_view text)
{
    std::string out(text);
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char may hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

std::string Trim(std::string_view text)
{
    // Only spaces and tabs are cut; a text of nothing else gives an empty string.
    auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    auto end = text.find_last_not_of(" \t");
    return std::string(text.substr(begin, end - begin + 1));
}

void SplitHostPort(std::string_view server, ConnectionConfig& config)
{
    std::string name = Trim(server);
    auto colon = name.rfind(':');
    // A bracketed IPv6 address keeps its colons: "[::1]:5433".
    bool bracketed = !name.empty() && name.front() == '[';
    // "db1:5433" splits at its last colon. In "[::1]" the last colon does not follow ']', so it
    // belongs to the address and the default port stays.
    if (colon != std::string::npos && (!bracketed || name[colon - 1] == ']')) {
        std::string_view port(name.data() + colon + 1, name.size() - colon - 1);
        int value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The end test refuses trailing characters, as in "5432x"; an empty port, as in "db1:",
        // fails in from_chars.
        if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
            throw StorageError(StorageErrorKind::Connection,
                "MainServerName '" + name + "' has no valid port after ':'");
        config.Port = value;
        // The port is a view into name, so name is cut only after the number has been read and
        // checked.
        name.resize(colon);
    }
    if (bracketed && name.size() >= 2 && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    // ":5433" leaves no name, so the port changes and the default host stays.
    if (!name.empty())
        config.Host = name;
}

} // namespace

std::string ConnectionConfig::Describe() const
{
    if (Kind == Backend::SQLite)
        return "SQLite database '" + FilePath + "'";
    return "PostgreSQL server '" + Host + ":" + std::to_string(Port) + "' database '" + Database
        + "' as user '" + User + "'";
}

ConnectionConfig ConfigFromServerSettings(const ServerDbSettings& settings, std::string_view serverPath)
{
    ConnectionConfig config;
    std::string type = Upper(Trim(settings.MainDBType));
    // Zero or a negative setting means 30 seconds.
    config.ConnectTimeoutSeconds = settings.MainConnectionTimeOut > 0 ? settings.MainConnectionTimeOut : 30;
    if (type == "SQLITE") {
        config.Kind = Backend::SQLite;
        std::string file = Trim(settings.MainDBName);
        if (file.empty())
            throw StorageError(StorageErrorKind::Connection, "MainDBName names no SQLite database file");
        // A relative file is joined to the server folder: "/srv/app" and "data.db" give
        // "/srv/app/data.db". With an empty folder the name stays relative.
        if (file.front() != '/') {
            std::string base(serverPath);
            if (!base.empty() && base.back() != '/')
                base += '/';
            file = base + file;
        }
        config.FilePath = file;
        return config;
    }
    if (type == "POSTGRESQL" || type == "PGSQL" || type == "POSTGRES") {
        config.Kind = Backend::PostgreSQL;
        SplitHostPort(settings.MainServerName, config);
        config.Database = Trim(settings.MainDBName);
        config.User = Trim(settings.MainUserName);
        config.Password = settings.Password;
        if (config.Database.empty())
            throw StorageError(StorageErrorKind::Connection, "MainDBName names no PostgreSQL database");
        return config;
    }
    throw StorageError(StorageErrorKind::Connection,
        "MainDBType '" + settings.MainDBType + "' is not supported by this server (use SQLITE or POSTGRESQL)");
}

} // namespace appsv::storage
