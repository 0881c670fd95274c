/*
 * Loads the client's and the server's INI settings and answers which UI code page is in force.
 * Both loads follow one order: Reset sets defaults, LocateFile takes the installation folder from
 * the machine store and picks the profile's file or the shared one, then INI values replace the
 * defaults and the convert types are worked out again. SourceFiles records the paths looked at on
 * the way. CurrentUICodePage reuses an earlier answer while those files, the store path, the
 * system code page and, for profiles, the login stay the same.
 */
#include "environment/PivotraINI.h"

#include "environment/AlertLogs.h"
#include "environment/TessaronU.h"
#include "platform/core/CodePage.h"
#include "platform/core/IniFile.h"
#include "platform/core/MachineStore.h"
#include "platform/core/OSServices.h"
#include "platform/core/StrUtils.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvx {

namespace {

// The login-name buffer of the profile lookup holds 31 characters, and
// profile folders already made are named that way.
constexpr std::size_t MaxLoginName = 31;

// What differs between a client and a server load. DefaultWorkFolder must end in a slash, since
// ResolveWorkFolders joins it to the base as it stands.
struct Side {
    std::string_view PathValue; // the machine-store value naming the folder
    std::string_view FileName;
    std::string_view DefaultWorkFolder;
};

constexpr Side ClientSide{"ClientPath", "PivotraC.ini", "C_PKG/"};
constexpr Side ServerSide{"ServerPath", "PivotraS.ini", "S_PKG/"};

std::string SystemCodePage()
{
    const int codePage = plat::AnsiCodePage();
    if (codePage == plat::CP_GB || codePage == plat::CP_BIG5)
        return std::to_string(codePage);
    return "437";
}

// Works from the three code page strings, so it must run again whenever one changes. UI "950"
// gives ctGBToBig5 whatever the system's page is; UI "936" on a "950" system gives ctGBFont. The
// database type looks at UI and DB only: UI "950" with DB "936" gives ctGBToBig5, the reverse
// ctBig5ToGB, equal pages ctNone.
template <class Reader>
void ComputeConvertTypes(Reader& reader)
{
    if (reader.UICodePage == "950")
        reader.UIConvertType = ctGBToBig5;
    else if (reader.UICodePage == "936" && reader.OSCodePage == "950")
        reader.UIConvertType = ctGBFont;
    else
        reader.UIConvertType = ctNone;

    if (reader.UICodePage == "950" && reader.DBCodePage == "936")
        reader.DBConvertType = ctGBToBig5;
    else if (reader.UICodePage == "936" && reader.DBCodePage == "950")
        reader.DBConvertType = ctBig5ToGB;
    else
        reader.DBConvertType = ctNone;
}

// Everything a load sets before it looks at the machine store.
template <class Reader>
void Reset(Reader& reader, std::string& installPath)
{
    reader.ErrorCode.clear();
    reader.ReadError.clear();
    installPath.clear();
    reader.ProfilePath.clear();
    reader.ProfileType = "0";
    reader.UserName = "Default";
    reader.DBCodePage = "936";
    // Has to precede UICodePage, which starts as a copy of it.
    reader.OSCodePage = SystemCodePage();
    reader.UICodePage = reader.OSCodePage;
    reader.SupportCallBack = false;
    reader.IniFileName.clear();
    reader.SourceFiles.clear();
    reader.WorkDLLPaths.Clear();
    ComputeConvertTypes(reader);
}

// The system's reason when the file exists but cannot be opened for reading.
std::string UnreadableReason(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        return {};
    }
    return errno == ENOENT ? std::string() : std::string(std::strerror(errno));
}

// LocateFile names the profile folder with this and StillCurrent compares against it, so both see
// the same cut: a 40-character login counts as its first 31.
std::string ProfileLogin()
{
    return plat::LoginUserName().substr(0, MaxLoginName);
}

bool LooksForProfile(const std::string& profileType)
{
    return !profileType.empty() && profileType != "0";
}

// Finds the installation folder and the file to read; false when there is
// nothing to read.
template <class Reader>
bool LocateFile(Reader& reader, std::string& installPath, const Side& side)
{
    // Listed first, before anything can fail, because Keep takes the front entry as the store
    // path.
    reader.SourceFiles.push_back(plat::TRegistry::StorePath());
    plat::TRegistry registry;
    if (!registry.OpenKeyReadOnly(PivotraKey)) {
        reader.ErrorCode = "E;000015";
        return false;
    }
    installPath = registry.ReadString(side.PathValue);
    reader.ProfileType = registry.ReadString("ProfileType");
    registry.CloseKey();
    if (installPath.empty())
        return false;
    if (installPath.back() != '/')
        installPath += '/';

    if (LooksForProfile(reader.ProfileType)) {
        const std::string login = ProfileLogin();
        reader.ProfilePath = installPath + "Profile/" + login + "/";
        reader.UserName = login;
    } else {
        reader.ProfilePath = installPath;
    }
    reader.IniFileName = reader.ProfilePath + std::string(side.FileName);
    reader.SourceFiles.push_back(reader.IniFileName);
    // ProfilePath falls back together with the file, while UserName stays the login. With folder
    // /opt/p/ and login ann, a client tries /opt/p/Profile/ann/PivotraC.ini, then
    // /opt/p/PivotraC.ini. Both are listed, so a profile file created later ends the reuse of a
    // kept answer. Without a profile the two paths are equal and listed once.
    if (!plat::FileExists(reader.IniFileName)) {
        reader.ProfilePath = installPath;
        reader.IniFileName = installPath + std::string(side.FileName);
        if (reader.IniFileName != reader.SourceFiles.back())
            reader.SourceFiles.push_back(reader.IniFileName);
    }
    // A missing file means defaults; one that exists but cannot be read
    // (another user's mode 0600) is reported.
    reader.ReadError = UnreadableReason(reader.IniFileName);
    return true;
}

bool ReadFlag(const plat::TIniFile& ini, std::string_view section, std::string_view key)
{
    // Upper-casing makes "yes" and "True" count as set; an absent key reads as "0" and is
    // therefore false.
    const std::string value = plat::UpperCase(ini.ReadString(section, key, "0"));
    return value == "1" || value == "Y" || value == "YES" || value == "TRUE";
}

// The key=value lines of [WorkDLLPath] become absolute folders; without any,
// the side's default package folder.
void ResolveWorkFolders(plat::TStringList& lines, const std::string& base, const Side& side)
{
    if (lines.IsEmpty()) {
        lines.Add(base + std::string(side.DefaultWorkFolder));
        return;
    }
    for (int i = 0; i < lines.Count(); ++i) {
        std::string folder = lines.ValueFromIndex(i);
        // An empty value becomes "/", which ResolvePath maps to the base folder itself.
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        lines.Put(i, ResolvePath(folder, base));
    }
}

// [0,i] host, [1,i] port for every host of the ";"-separated list.
plat::Variant MakeServerList(std::string hosts, int port)
{
    // One column exists from the start, so only the second and later hosts need Redim. "a;b" with
    // port 211 gives (a, 211) and (b, 211).
    plat::Variant list = plat::Variant::CreateArray({{0, 1}, {0, 0}});
    for (int i = 0; !hosts.empty(); ++i) {
        if (i > 0)
            list.Redim(i);
        const std::size_t end = hosts.find(';');
        list.At(0, i) = hosts.substr(0, end);
        list.At(1, i) = port;
        // Removing the host with its separator shortens the list on each pass, which ends the
        // loop. "a;" yields one host, but "a;;b" yields an empty one in the middle.
        hosts.erase(0, end == std::string::npos ? hosts.size() : end + 1);
    }
    return list;
}

// What stat tells of a file's identity; a missing file has none.
struct TFileStamp {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};

    bool operator==(const TFileStamp& other) const
    {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        // The change time counts too: a new file mode moves it without touching the modification
        // time, and can decide whether the file is readable.
        return Exists == other.Exists && Device == other.Device && Inode == other.Inode && Size == other.Size
            && same(Modified, other.Modified) && same(Changed, other.Changed);
    }
};

// Whole seconds a file's modification time may lag behind a write: some
// file systems keep it coarse, so two writes close together can leave the
// same stamp, and only a file modified before that is known by it.
constexpr std::time_t kSettleSeconds = 2;

// None when the file cannot be told (an error other than its absence).
std::optional<TFileStamp> StampOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Absence is a stamp of its own, so a file created later compares as changed. ENOTDIR
        // belongs here because nothing can exist below a plain file.
        if (errno == ENOENT || errno == ENOTDIR)
            return TFileStamp{};
        return std::nullopt;
    }
    return TFileStamp{true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool Settled(const TFileStamp& stamp, std::time_t now)
{
    // Strictly older: at now = 100 a file modified at 97 is settled, one at 98 is not. A missing
    // file has nothing to settle.
    return !stamp.Exists || stamp.Modified.tv_sec + kSettleSeconds < now;
}

// One load's answer and what it depended on.
struct TKeptCodePage {
    std::string StorePath;
    int SystemCodePage = 0;
    // Set only when a profile was looked for; otherwise a change of login leaves the answer valid.
    std::optional<std::string> Login;
    std::vector<std::pair<std::string, TFileStamp>> Files;
    TUICodePage Answer;

    bool StillCurrent() const
    {
        if (StorePath != plat::TRegistry::StorePath() || SystemCodePage != plat::AnsiCodePage()
            || (Login && *Login != ProfileLogin()))
            return false;
        for (const auto& [path, stamp] : Files) {
            const std::optional<TFileStamp> now = StampOf(path);
            if (!now || !(*now == stamp))
                return false;
        }
        return true;
    }
};

// None when a file the reader looked at was changed too lately, or cannot
// be told, to know a later change from its stamp.
template <class Reader>
std::optional<TKeptCodePage> Keep(const Reader& reader, const std::string& installPath)
{
    TKeptCodePage kept;
    kept.StorePath = reader.SourceFiles.empty() ? std::string() : reader.SourceFiles.front();
    kept.SystemCodePage = plat::AnsiCodePage();
    if (LooksForProfile(reader.ProfileType))
        kept.Login = reader.UserName;
    // Stamps are taken after the load has read the files. An ordinary write in between leaves a
    // recent time, which Settled refuses, so old contents are not kept under a newer stamp. Taking
    // the time before the stamps errs towards not keeping.
    const std::time_t now = std::time(nullptr);
    for (const std::string& path : reader.SourceFiles) {
        const std::optional<TFileStamp> stamp = StampOf(path);
        if (!stamp || !Settled(*stamp, now))
            return std::nullopt;
        kept.Files.emplace_back(path, *stamp);
    }
    kept.Answer = {reader.UICodePage, installPath};
    return kept;
}

template <class Reader>
TUICodePage LoadUICodePage(std::optional<TKeptCodePage>& kept, std::string Reader::*installPath)
{
    if (kept && kept->StillCurrent())
        return kept->Answer;
    const Reader reader;
    // The constructor has already run the load. When Keep declines, kept becomes empty and the
    // next call loads afresh.
    kept = Keep(reader, reader.*installPath);
    return {reader.UICodePage, reader.*installPath};
}

} // namespace

TUICodePage CurrentUICodePage(TDesignType designType)
{
    static std::mutex guard;
    static std::optional<TKeptCodePage> client;
    static std::optional<TKeptCodePage> server;
    // Held through the whole load, for both sides. The mutex is not recursive, so nothing that
    // Load calls may call this function.
    const std::lock_guard<std::mutex> lock(guard);
    if (designType == dtServer)
        return LoadUICodePage<TPivotraIniS>(server, &TPivotraIniS::ServerPath);
    return LoadUICodePage<TPivotraIniC>(client, &TPivotraIniC::ClientPath);
}

// Two or more characters starting with '/' are taken as absolute. Otherwise one leading slash or
// backslash is dropped and the rest is joined to base, which must already end in a slash: with
// base "/opt/p/", "\bin/" gives "/opt/p/bin/" and "/" gives "/opt/p/".
std::string ResolvePath(std::string_view folder, std::string_view base)
{
    if (folder.size() > 1 && folder.front() == '/')
        return std::string(folder);
    if (!folder.empty() && (folder.front() == '/' || folder.front() == '\\'))
        folder.remove_prefix(1);
    return std::string(base) + std::string(folder);
}

TPivotraIniC::TPivotraIniC()
{
    Load();
}

bool TPivotraIniC::Load()
{
    Reset(*this, ClientPath);
    ServerList = plat::Variant();
    // Unlike the server's load, this one goes on when the file is unreadable: ReadError only turns
    // the final result to false.
    if (!LocateFile(*this, ClientPath, ClientSide))
        return false;

    const plat::TIniFile ini(IniFileName);
    LangType = ini.ReadString("Client Components", "LangType", "ENG");
    ProductVersion = ini.ReadString("ProductVersion", "Version", "");
    CreateGifBeforeSendEF = ini.ReadString("UserDefine", "CreateGifBeforeSendEF", "Y");
    UICodePage = ini.ReadString("CodePage", "UICodePage", OSCodePage);
    DBCodePage = ini.ReadString("CodePage", "DBCodePage", "936");
    SupportCallBack = ReadFlag(ini, "Server Information", "SupportCallBack");
    std::string hosts = plat::Trim(ini.ReadString("Server Information", "ComputerName", "127.0.0.1"));
    const int port = ini.ReadInteger("Server Information", "ServerPort", 211);
    ini.ReadSectionValues("WorkDLLPath", WorkDLLPaths);
#ifndef QVX_LINE7
    AutoCheckNewMsg = ini.ReadString("TaskMessageCenter Setting", "AutoCheckNewMsg", "1");
    CheckInterval = ini.ReadString("TaskMessageCenter Setting", "CheckInterval", "1");
    PopupMsg = ini.ReadString("TaskMessageCenter Setting", "PopupMsg", "1");
    LoginCheck = ini.ReadString("TaskMessageCenter Setting", "LoginCheck", "0");
#endif
    ComputeConvertTypes(*this);

    // "a;b;" is treated as "a;b". A blank value or a lone ";" leaves nothing and ends in the error
    // below, before ServerList is built.
    if (!hosts.empty() && hosts.back() == ';')
        hosts.pop_back();
    if (hosts.empty()) {
        ErrorCode = "E;000016";
        return false;
    }
    ServerList = MakeServerList(std::move(hosts), port);
    ResolveWorkFolders(WorkDLLPaths, ClientPath, ClientSide);
    return ReadError.empty();
}

TPivotraIniS::TPivotraIniS()
{
    Load();
}

bool TPivotraIniS::Load()
{
    Reset(*this, ServerPath);
    DBSettings = plat::Variant();
    MainDBKind = 0;
    // The server's defaults would name a database nobody configured.
    if (!LocateFile(*this, ServerPath, ServerSide) || !ReadError.empty())
        return false;

    const plat::TIniFile ini(IniFileName);
    constexpr std::string_view dbe = "DBE Setting";
    constexpr std::string_view control = "DBPasswordCtrl";
    // Row 0 is the main database, row 1 the temporary one, row 2 the password control and row 3
    // the Ect entries. Rows 0 and 1 share their columns: alias, user, password, type, name, server
    // or driver, connection and command timeout. Rows 2 and 3 fill only their first four and three
    // columns. The array must exist before cell is used, as that returns a reference into it.
    DBSettings = plat::Variant::CreateArray({{0, 3}, {0, 7}});
    auto cell = [this](int row, int column) -> plat::Variant& { return DBSettings.At(row, column); };

    ProductVersion = ini.ReadString("ProductVersion", "Version", "");
    UICodePage = ini.ReadString("CodePage", "UICodePage", OSCodePage);
    DBCodePage = ini.ReadString("CodePage", "DBCodePage", "936");
    cell(0, 1) = ini.ReadString(dbe, "MainUserName", "sa");
    cell(0, 2) = DecodeSQLSa(ini.ReadString(dbe, "XXXXXX", ""));
    cell(0, 0) = ini.ReadString(dbe, "MainAlias", "Kestor");
    cell(0, 3) = ini.ReadString(dbe, "MainDBType", "MSSQL");
    cell(0, 4) = ini.ReadString(dbe, "MainDBName", "");
    const std::string mainServer = ini.ReadString(dbe, "MainServerName", "");
    cell(0, 5) = mainServer;
#ifndef QVX_LINE7
    // The default covers an absent key, the test after it a key that is present but blank; both
    // end at the main server.
    SystemControlAddress = ini.ReadString(dbe, "SystemControlAddress", mainServer);
    if (plat::Trim(SystemControlAddress).empty())
        SystemControlAddress = mainServer;
    OtherSystemControlAddress = ini.ReadString(dbe, "OtherSystemControlAddress", mainServer);
    if (plat::Trim(OtherSystemControlAddress).empty())
        OtherSystemControlAddress = mainServer;
#endif
    cell(0, 6) = ini.ReadInteger(dbe, "MainConnectionTimeOut", 300);
    cell(0, 7) = ini.ReadInteger(dbe, "MainCommandTimeOut", 3000);
    cell(1, 0) = ini.ReadString(dbe, "TempAlias", "KestorTemp");
    cell(1, 1) = ini.ReadString(dbe, "TempUserName", "sa");
    cell(1, 2) = DecodeSQLSa(ini.ReadString(dbe, "TempPassword", ""));
    cell(1, 3) = ini.ReadString(dbe, "TempDBType", "PARADOX");
    cell(1, 4) = ini.ReadString(dbe, "TempDBName", "");
    cell(1, 5) = ini.ReadString(dbe, "TempDriverName", "PostgreSQL");
    cell(1, 6) = ini.ReadInteger(dbe, "TempConnectionTimeOut", 300);
    cell(1, 7) = ini.ReadInteger(dbe, "TempCommandTimeOut", 3000);
    cell(2, 0) = plat::Trim(ini.ReadString(control, "ComputerName", ""));
    cell(2, 1) = ini.ReadInteger(control, "ServerPort", 211);
    cell(2, 2) = ini.ReadInteger(control, "ClientSocketPort", 1024);
    SupportCallBack = ReadFlag(ini, control, "SupportCallBack");
    cell(2, 3) = ini.ReadString(dbe, "DataBaseCodeOrder", "Chinese_Taiwan_Stroke_BIN");
    cell(3, 0) = ini.ReadString(dbe, "EctAlias", "EDIDATA");
    cell(3, 1) = ini.ReadString(dbe, "EctUserName", "sa");
    cell(3, 2) = ini.ReadString(dbe, "EctPassword", "");
    ini.ReadSectionValues("WorkDLLPath", WorkDLLPaths);

    const std::string dbType = cell(0, 3).AsString();
    // The comparison ignores case, so "Oracle" gives 1 and "db2" gives 2; every other type, the
    // default "MSSQL" included, gives 0.
    MainDBKind = plat::SameText(dbType, "ORACLE") ? 1 : plat::SameText(dbType, "DB2") ? 2 : 0;
    ComputeConvertTypes(*this);
    ResolveWorkFolders(WorkDLLPaths, ServerPath, ServerSide);
    return true;
}

} // namespace qvx
