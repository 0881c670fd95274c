/*
 * Turns the install command's arguments into InstallOptions and builds an installation folder from
 * them. RunInstall settles every option and password before it calls Install, which writes the INI
 * files, language files, help pages and machine store, and seeds the database near the end. One
 * MadeSoFar object goes through these steps: each path is noted before it is created, and an
 * exception anywhere makes its destructor remove what was noted. File modes are set explicitly
 * once the files they apply to exist.
 */
#include "tools/pivotra/InstallCommand.h"

#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/Connection.h"
#include "appserver/storage/Schema.h"
#include "appserver/storage/Seed.h"
#include "environment/AlertLogs.h"
#include "environment/TessaronU.h"
#include "host/HelpPages.h"
#include "language/LanguagePackages.h"
#include "language/TranslatorU.h"
#include "platform/core/Exception.h"
#include "platform/core/IniFile.h"
#include "platform/core/MachineStore.h"
#include "platform/core/OSServices.h"
#include "platform/core/StrUtils.h"
#include "tools/pivotra/CommandLine.h"
#include "tools/pivotra/LanguageFileBuilder.h"
#include "tools/pivotra/PasswordInput.h"
#include "tools/pivotra/TlsFiles.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>

namespace pivotra {
namespace {

namespace fs = std::filesystem;

// Each of these gets a Classes entry in the machine store that points at the server library.
constexpr const char* kServedClasses[] = {"APPSV08S.Class1", "PickListS.Class1", "APPSV08S.HostServices"};

// A variable that is set but empty counts as not set, so the fallback is used.
std::string EnvOr(const char* name, const char* fallback)
{
    const std::string value = plat::GetEnv(name);
    return value.empty() ? fallback : value;
}

// What the installer made, removed again when it fails, so that a failed
// install leaves nothing half-made. Files it replaces are not restored:
// without --force nothing of an earlier installation's database is replaced.
class MadeSoFar {
public:
    // Also runs while an exception unwinds, so removal uses the error_code form: an exception
    // thrown here would end the program. Paths go in reverse order, newest first, and one that
    // cannot be removed does not stop the others.
    ~MadeSoFar()
    {
        if (m_kept)
            return;
        std::error_code ec;
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
            fs::remove_all(*it, ec);
    }
    // Notes a file or folder before it is made, when it is not there yet.
    void Note(const std::string& path)
    {
        // A path that exists already is not recorded, so undoing never deletes something that was
        // there before. For the same reason a call after the creation would record nothing.
        if (!fs::exists(path))
            m_made.push_back(path);
    }
    // To be called once everything has succeeded; without it the destructor removes all noted
    // paths.
    void Keep() { m_kept = true; }

private:
    std::vector<std::string> m_made;
    bool m_kept = false;
};

void MakeFolder(const std::string& path, MadeSoFar& made)
{
    // Note the outermost folder that is missing: removing it removes the rest.
    fs::path missing;
    // Climbs from the wanted folder to the first one that exists. With only /srv present,
    // /srv/app/client/Log passes through Log, client and app, and missing ends as /srv/app.
    for (fs::path p = path; !p.empty() && !fs::exists(p); p = p.parent_path()) {
        missing = p;
        // The root is its own parent, so without this test the climb could not end there.
        if (p == p.parent_path())
            break;
    }
    if (!missing.empty())
        made.Note(missing.string());
    std::error_code ec;
    // A folder that exists already is no error here, so installing again into the same place
    // works.
    fs::create_directories(path, ec);
    if (ec)
        throw plat::EInOutError("Cannot create the folder " + path + ": " + ec.message(), ec.value());
}

void WriteMachineStore(const InstallOptions& o, const std::string& client, const std::string& server, MadeSoFar& made)
{
    const std::string path = o.Folder + "/machine.ini";
    made.Note(path);
    std::error_code ec;
    // The old store goes first, so that the writer starts without a file at this path. A missing
    // file is not an error.
    fs::remove(path, ec);
    plat::TMachineStoreWriter store(path);
    // The client and server folders are stored with their trailing slash, just as Install composes
    // them.
    const std::string key(qvx::PivotraKey);
    store.WriteString(key, "ClientPath", client);
    store.WriteString(key, "ServerPath", server);
    store.WriteString(key, "ProfileType", "0");
    store.WriteString("SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP", "936");
    for (const char* progId : kServedClasses) {
        store.WriteString(std::string("Classes\\") + progId, "Library", o.ServerLibrary);
        store.WriteString(std::string("Classes\\") + progId, "Factory", "QvxCreateObject");
    }
    // A program form started without the shell creates the shell's Manager.
    store.WriteString("Classes\\KestorWorkCenter.Manager", "Library", o.HostLibrary);
    store.WriteString("Classes\\KestorWorkCenter.Manager", "Factory", "QvxCreateObject");
    store.Save();
}

void WriteClientIni(const InstallOptions& o, const std::string& client, MadeSoFar& made)
{
    // The folder must end in a slash, because the file name is simply appended to it.
    made.Note(client + "PivotraC.ini");
    plat::TIniFile ini(client + "PivotraC.ini");
    ini.WriteString("Client Components", "LangType", "CHS");
    ini.WriteString("ProductVersion", "Version", "9.0");
    ini.WriteString("CodePage", "UICodePage", "936");
    ini.WriteString("CodePage", "DBCodePage", "936");
    ini.WriteString("Server Information", "ComputerName", o.ClientAddress);
    ini.WriteInteger("Server Information", "ServerPort", o.Port);
    ini.WriteString("Server Information", "SupportCallBack", "0");
    ini.WriteString("WorkDLLPath", "Modules", "C_PKG");
    ini.UpdateFile();
}

void WriteServerIni(const InstallOptions& o, const std::string& server, const std::string& dbName, MadeSoFar& made)
{
    const std::string path = server + "PivotraS.ini";
    made.Note(path);
    plat::TIniFile ini(path);
    ini.WriteString("ProductVersion", "Version", "9.0");
    ini.WriteString("CodePage", "UICodePage", "936");
    ini.WriteString("CodePage", "DBCodePage", "936");
    ini.WriteString("DBE Setting", "MainAlias", "Kestor");
    ini.WriteString("DBE Setting", "MainDBType", o.DbType);
    ini.WriteString("DBE Setting", "MainDBName", dbName);
    // An SQLite installation normally leaves the server and user empty, so the file gets these
    // stand-by values. DatabaseConfig passes the options on as they are.
    ini.WriteString("DBE Setting", "MainServerName", o.DbServer.empty() ? "127.0.0.1" : o.DbServer);
    ini.WriteString("DBE Setting", "MainUserName", o.DbUser.empty() ? "sa" : o.DbUser);
    // The password goes through EncodeSQLSa before it is written, and Install lists this file
    // among the secrets so that it ends with mode 0600.
    ini.WriteString("DBE Setting", "XXXXXX", qvx::EncodeSQLSa(o.DbPassword));
    ini.WriteString("DBE Setting", "TempPassword", qvx::EncodeSQLSa(""));
    ini.WriteString("DBPasswordCtrl", "ComputerName", "127.0.0.1");
    ini.WriteInteger("DBPasswordCtrl", "ServerPort", o.Port);
    ini.WriteString("WorkDLLPath", "Modules", "S_PKG");
    ini.UpdateFile();
}

// Works from the options and not from PivotraS.ini, so Install can ask for the database path
// before any file is written. SeedDatabase uses it a second time with another name to get the path
// of the partial file.
appsv::storage::ConnectionConfig DatabaseConfig(const InstallOptions& o, const std::string& server,
                                                const std::string& dbName)
{
    appsv::storage::ServerDbSettings settings;
    settings.MainDBType = o.DbType;
    settings.MainDBName = dbName;
    settings.MainServerName = o.DbServer;
    settings.MainUserName = o.DbUser;
    settings.Password = o.DbPassword;
    return appsv::storage::ConfigFromServerSettings(settings, server);
}

void RefuseExistingDatabase(const appsv::storage::ConnectionConfig& config, bool force)
{
    // Only an SQLite file can be refused here; a PostgreSQL database passes whether or not --force
    // is given. Install calls this before it makes anything, so a refusal has nothing to undo.
    if (config.Kind == appsv::storage::Backend::SQLite && fs::exists(config.FilePath) && !force)
        throw plat::EInOutError("The database " + config.FilePath + " exists already; --force replaces it", EEXIST);
}

void Seed(appsv::storage::Connection& db, const InstallOptions& o)
{
    // The schema comes first, because the seeding and the decoy hash below are written into its
    // tables.
    appsv::storage::Schema::Upgrade(db);
    if (o.Demo)
        appsv::storage::SeedDemo(db, {o.AdminPassword, o.UserPassword, o.Cost});
    else
        appsv::storage::SeedInstallation(db, o.AdminPassword, o.Cost);
    // Made here once, at the users' cost, so that no server computes one.
    appsv::storage::AccountRepository(db).SetDecoyHash(appsv::storage::NewDecoyHash(o.Cost));
}

// SQLite: made under a name of its own and moved into place once complete,
// so that a failure keeps an earlier database and never leaves a partial one.
void SeedDatabase(const InstallOptions& o, const std::string& server, const std::string& dbName, MadeSoFar& made)
{
    const auto config = DatabaseConfig(o, server, dbName);
    if (config.Kind != appsv::storage::Backend::SQLite) {
        auto db = appsv::storage::Connection::Open(config);
        Seed(*db, o);
        return;
    }
    // For kestor.db the work file is kestor.db.partial in the same folder, which lets the final
    // rename stay within one file system.
    const auto partial = DatabaseConfig(o, server, dbName + ".partial");
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // Leftovers of an interrupted run would otherwise be opened as part of the new database.
        // Once they are gone, Note records each path, so a failure removes the partial files as
        // well.
        fs::remove(partial.FilePath + suffix);
        made.Note(partial.FilePath + suffix);
    }
    {
        // The inner scope closes the connection before the rename, so that SQLite can bring its
        // write-ahead log into the main file first. Only the main file is moved.
        auto db = appsv::storage::Connection::Open(partial);
        Seed(*db, o);
    }
    // These belong to the database being replaced; SQLite must not find an old write-ahead log
    // beside the new file.
    for (const char* suffix : {"-wal", "-shm"})
        fs::remove(config.FilePath + suffix);
    // Under --force the earlier database still exists at this point and is not noted, so a later
    // failure does not delete the file at this path.
    made.Note(config.FilePath);
    fs::rename(partial.FilePath, config.FilePath);
}

// Whatever the umask: files that hold secrets (the database password, the
// database itself with its password hashes) 0600, logs 0640, other files
// 0644, folders 0755.
void SetModes(const fs::path& tree, const std::set<fs::path>& secrets)
{
    // Secrets are found by comparing paths, not by looking at the file, so the set must hold paths
    // built from the same folder text as tree. The secret test precedes the Log test and therefore
    // wins.
    auto mode = [&](const fs::directory_entry& entry) {
        if (entry.is_directory())
            return fs::perms(0755);
        if (secrets.contains(entry.path()))
            return fs::perms(0600);
        return entry.path().parent_path().filename() == "Log" ? fs::perms(0640) : fs::perms(0644);
    };
    fs::permissions(tree, fs::perms(0755), fs::perm_options::replace);
    // Symbolic links are skipped because setting permissions follows a link and would change its
    // target, which may lie outside the tree.
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        if (!entry.is_symlink())
            fs::permissions(entry.path(), mode(entry), fs::perm_options::replace);
}

// The GB/Big5 tables and the framework's language packages the client reads.
void WriteLanguageFiles(const std::string& client, MadeSoFar& made)
{
    const qvx::TTranslator translator;
    const std::string path = client + "Language";
    // Both paths are noted before either is written, since InstallLanguagePackages is not given
    // the MadeSoFar object.
    made.Note(path);
    made.Note(client + "MultiLanguage");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << BuildLanguageFile(translator);
    // Closing flushes the buffer, so a full disk may show only now; the stream is tested after it
    // for that reason.
    out.close();
    if (!out)
        throw plat::EInOutError("Cannot write " + path, EIO);
    qvx::InstallLanguagePackages(client);
}

// Beside pivotra in the build tree, in the library folder once installed.
std::string ProjectLibrary(const std::string& name)
{
    const fs::path programFolder = fs::path(plat::ExecutableFileName()).parent_path();
    if (fs::exists(programFolder / name))
        return (programFolder / name).string();
    return (programFolder / PIVOTRA_BIN_TO_LIB / name).lexically_normal().string();
}

bool ReadPort(const std::string& text, int& port)
{
    // The whole text must be a number: "211x" stops at the x and is refused, and "70000" is read
    // but fails the range. The port may be overwritten even when the answer is false, so the
    // caller must then give up.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    return ec == std::errc() && end == text.data() + text.size() && port >= 1 && port <= 65535;
}

// Declared ahead because the command entry below names it, while its body needs that entry for
// usage errors.
int RunInstall(const Arguments& args, Console& console);

const Command install{
    "install",
    "install DIR [--demo] [--port N] [--address HOST] [--hash-cost interactive|moderate|minimal] [--force]\n"
    "        [--tls]\n"
    "install DIR --db-type postgresql --db-server HOST[:PORT] --db-name NAME --db-user USER [...]",
    "Creates an installation in DIR: machine.ini (the machine store: folders, code\n"
    "page and the application server's ProgIDs), client/PivotraC.ini, the client's\n"
    "Language file, MultiLanguage packages and Help pages, server/PivotraS.ini, the\n"
    "Log folders and the database (server/kestor.db, or the PostgreSQL database named). A failed\n"
    "install removes what it made. --port is the daemon's port (default 211);\n"
    "--address the server address the client uses (default 127.0.0.1: the server\n"
    "runs inside the client).\n"
    "Without --demo the database holds the administrator ADMIN alone, with the\n"
    "password typed twice without echo (or the first line of standard input when\n"
    "that is not a terminal); add companies and users with pivotra company and\n"
    "pivotra user. A PostgreSQL role's password is taken from QVX_DB_PASSWORD.\n"
    "--demo seeds the demo companies, users and records with known passwords from\n"
    "the environment: QVX_DEMO_ADMIN_PASSWORD (ADMIN, default \"admin\"),\n"
    "QVX_DEMO_USER_PASSWORD (USER01 and USER02, default \"demo\") and\n"
    "QVX_DEMO_DB_PASSWORD (the database role, default \"demo\"): for a throw-away\n"
    "demo machine only. --tls makes a key and a self-signed certificate for the\n"
    "daemon and turns TLS on for server and client (docs/appserver.md).\n"
    "Then: export QVX_MACHINE_STORE=DIR/machine.ini",
    RunInstall,
};

int RunInstall(const Arguments& args, Console& console)
{
    if (args.empty() || args[0].starts_with("--"))
        return UsageError(install, console, "install needs a folder");
    InstallOptions o;
    // Made absolute because the path ends up in machine.ini, which is read later from other
    // working folders.
    o.Folder = fs::absolute(args[0]).lexically_normal().string();
    // "/srv/app/" becomes "/srv/app", so that appending "/client/" gives no double slash. The size
    // test leaves a lone "/" as it is.
    while (!o.Folder.empty() && o.Folder.back() == '/' && o.Folder.size() > 1)
        o.Folder.pop_back();
    o.ServerLibrary = ProjectLibrary("libappsv08s.so");
    o.HostLibrary = ProjectLibrary("libkestorhost.so");
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--force" || name == "--demo" || name == "--tls") {
            (name == "--force" ? o.Force : name == "--demo" ? o.Demo : o.Tls) = true;
            continue;
        }
        // Names are checked before values, so an unknown option at the end is reported as unknown
        // and not as lacking a value.
        if (name != "--port" && name != "--address" && name != "--db-type" && name != "--db-server"
            && name != "--db-name" && name != "--db-user" && name != "--server-library" && name != "--hash-cost")
            return UsageError(install, console, "unknown option " + name);
        if (i + 1 >= args.size())
            return UsageError(install, console, "missing value after " + name);
        const std::string value = Console::FromTerminal(args[++i]);
        // A port that fails the check falls through the chain below to its last branch and is
        // reported as a bad option with its value.
        if (name == "--port" && ReadPort(value, o.Port))
            continue;
        if (name == "--address")
            o.ClientAddress = value;
        else if (name == "--db-type" && (plat::SameText(value, "sqlite") || plat::SameText(value, "postgresql")))
            o.DbType = plat::UpperCase(value);
        else if (name == "--db-server")
            o.DbServer = value;
        else if (name == "--db-name")
            o.DbName = value;
        else if (name == "--db-user")
            o.DbUser = value;
        else if (name == "--server-library")
            o.ServerLibrary = fs::absolute(value).string();
        else if (name == "--hash-cost" && value == "interactive")
            o.Cost = appsv::storage::HashCost::Interactive;
        else if (name == "--hash-cost" && value == "moderate")
            o.Cost = appsv::storage::HashCost::Moderate;
        else if (name == "--hash-cost" && value == "minimal")
            o.Cost = appsv::storage::HashCost::Minimal;
        else
            return UsageError(install, console, "bad option " + name + " " + value);
    }
    // DbType was put in upper case above, so "PostgreSQL" matches here, and Install can compare it
    // with "SQLITE" in the same way.
    if (o.DbType == "POSTGRESQL" && (o.DbName.empty() || o.DbUser.empty()))
        return UsageError(install, console, "a PostgreSQL installation needs --db-name and --db-user");
    if (o.Demo) {
        o.AdminPassword = EnvOr("QVX_DEMO_ADMIN_PASSWORD", "admin");
        o.UserPassword = EnvOr("QVX_DEMO_USER_PASSWORD", "demo");
        o.DbPassword = EnvOr("QVX_DEMO_DB_PASSWORD", "demo");
    } else {
        o.DbPassword = plat::GetEnv("QVX_DB_PASSWORD");
        if (o.DbType == "POSTGRESQL" && o.DbPassword.empty())
            return UsageError(install, console, "a PostgreSQL installation needs the role's password in QVX_DB_PASSWORD");
        // Asked before anything is written, so that a mistyped password leaves nothing behind.
        o.AdminPassword = ReadNewPassword("ADMIN");
    }
    // A failure leaves Install as an exception, so the lines below are printed for a finished
    // installation only.
    Install(o);
    console.Line("Installed in " + o.Folder);
    console.Line("export QVX_MACHINE_STORE=" + o.Folder + "/machine.ini");
    return ExitOk;
}

} // namespace

// The order matters: the existence check precedes every change, the database follows the other
// files, and Keep comes after the last step that can throw.
void Install(const InstallOptions& o)
{
    // Must be read before MakeFolder creates the folder. One that existed before keeps the mode
    // its owner gave it.
    const bool newFolder = !fs::exists(o.Folder);
    const std::string client = o.Folder + "/client/";
    const std::string server = o.Folder + "/server/";
    // With SQLite the file name is fixed, and a name given with --db-name is not used.
    const std::string dbName = o.DbType == "SQLITE" ? std::string("kestor.db") : o.DbName;
    RefuseExistingDatabase(DatabaseConfig(o, server, dbName), o.Force);
    MadeSoFar made;
    // Making these inner folders makes client, server and the installation folder too. C_PKG and
    // S_PKG are the names the INI files give under Modules.
    for (const std::string& folder : {client + "Log", client + "C_PKG", server + "Log", server + "S_PKG"})
        MakeFolder(folder, made);
    WriteServerIni(o, server, dbName, made);
    WriteClientIni(o, client, made);
    WriteLanguageFiles(client, made);
    made.Note(client + "Help");
    kestor::InstallHelpPages(client);
    std::set<fs::path> secrets{server + "PivotraS.ini"};
    // The files need not exist yet: SetModes only compares names, and it visits the server folder
    // after the database has been made.
    for (const char* suffix : {"", "-wal", "-shm"})
        secrets.insert(server + dbName + suffix);
    // The callback puts what InstallTls creates on the same list for undoing, and the path it
    // returns joins the secrets.
    if (o.Tls)
        secrets.insert(InstallTls(client, server, {"localhost", "127.0.0.1", o.ClientAddress},
                                  [&made](const std::string& path) { made.Note(path); }));
    WriteMachineStore(o, client, server, made);
    SetModes(client, secrets);
    fs::permissions(o.Folder + "/machine.ini", fs::perms(0644), fs::perm_options::replace);
    if (newFolder)
        fs::permissions(o.Folder, fs::perms(0755), fs::perm_options::replace);
    // Last, so that nothing can fail once a PostgreSQL database is seeded
    // (but the modes of the server folder, which holds the SQLite file).
    SeedDatabase(o, server, dbName, made);
    SetModes(server, secrets);
    made.Keep();
}

Command InstallCommand()
{
    return install;
}

} // namespace pivotra
