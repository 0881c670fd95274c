/*
 * Checks how the client and server configurations are put together from the machine store, which
 * gives the install path, profile type and system code page, and from an ini file in the install
 * or profile folder. Constructing TPivotraIniC or TPivotraIniS does the loading, so each test
 * prepares store and file first and then compares the members. Trouble shows in three ways:
 * ErrorCode for a missing store or empty host list, ReadError for a file that cannot be opened,
 * and an exception for a store value of the wrong type.
 */
#include "environment/PivotraINI.h"

#include "environment/AlertLogs.h"
#include "environment/TessaronU.h"
#include "platform/core/Exception.h"
#include "platform/core/OSServices.h"
#include "tests/environment/TestInstallation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace qvx {
namespace {

std::vector<std::string> Lines(const plat::TStringList& list)
{
    return list.Lines();
}

// ServerList as "host:port" entries.
std::vector<std::string> Servers(const plat::Variant& list)
{
    std::vector<std::string> servers;
    // An unassigned list means no servers, and its bounds must not be asked for.
    if (list.IsEmpty())
        return servers;
    EXPECT_EQ(list.DimCount(), 2);
    EXPECT_EQ(list.LowBound(1), 0);
    EXPECT_EQ(list.HighBound(1), 1);
    // The first index picks host (0) or port (1), the second the entry. The port has to be an
    // integer, not its text.
    for (int i = list.LowBound(2); i <= list.HighBound(2); ++i) {
        EXPECT_EQ(list.At(1, i).Type(), plat::VarType::Integer);
        servers.push_back(list.At(0, i).AsString() + ":" + list.At(1, i).AsString());
    }
    return servers;
}

// Makes the file exist but fail to open, answering the reason expected: its
// mode where permissions count, else (root) a link to itself.
std::string MakeUnreadable(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Clears an earlier file, since create_symlink fails on a path that exists.
    std::filesystem::remove(path);
    // Root can read a file whatever its mode, so taking the permissions away would prove nothing
    // there.
    if (geteuid() != 0) {
        std::ofstream(path) << "[DBE Setting]\nMainDBType=SQLITE\n";
        std::filesystem::permissions(path, std::filesystem::perms::none);
        return std::strerror(EACCES);
    }
    // The target is the link's own file name in the same folder, so following it never ends and
    // opening gives ELOOP.
    std::filesystem::create_symlink(std::filesystem::path(path).filename(), path);
    return std::strerror(ELOOP);
}

class ClientConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_installation.SetCodePage(936);
        // The path is stored without its final separator, while the tests expect ClientPath to end
        // in one; so they also check that it is added.
        m_installation.SetPivotra("ClientPath", m_client.substr(0, m_client.size() - 1));
    }
    void WriteClientFile(std::string_view content) { m_installation.WriteFile("client/PivotraC.ini", content); }

    test::TestInstallation m_installation;
    // Declared after m_installation because its initializer uses it.
    const std::string m_client = m_installation.Path("client/");
};

TEST_F(ClientConfigTest, MissingFileGivesEveryDefault)
{
    const TPivotraIniC ini;
    EXPECT_EQ(ini.ClientPath, m_client);
    EXPECT_EQ(ini.ProfilePath, m_client);
    EXPECT_EQ(ini.ProfileType, "");
    EXPECT_EQ(ini.UserName, "Default");
    EXPECT_EQ(ini.UICodePage, "936");
    EXPECT_EQ(ini.DBCodePage, "936");
    EXPECT_EQ(ini.OSCodePage, "936");
    EXPECT_EQ(ini.UIConvertType, ctNone);
    EXPECT_EQ(ini.DBConvertType, ctNone);
    EXPECT_FALSE(ini.SupportCallBack);
    EXPECT_EQ(ini.IniFileName, m_client + "PivotraC.ini");
    EXPECT_EQ(Servers(ini.ServerList), std::vector<std::string>{"127.0.0.1:211"});
    EXPECT_EQ(ini.ErrorCode, "");
    EXPECT_EQ(ini.LangType, "ENG");
    EXPECT_EQ(Lines(ini.WorkDLLPaths), std::vector<std::string>{m_client + "C_PKG/"});
    EXPECT_EQ(ini.ProductVersion, "");
    EXPECT_EQ(ini.CreateGifBeforeSendEF, "Y");
#ifndef QVX_LINE7
    EXPECT_EQ(ini.AutoCheckNewMsg, "1");
    EXPECT_EQ(ini.CheckInterval, "1");
    EXPECT_EQ(ini.PopupMsg, "1");
    EXPECT_EQ(ini.LoginCheck, "0");
#endif
}

TEST_F(ClientConfigTest, AnUnreadableFileIsReportedBesideTheDefaults)
{
    const std::string reason = MakeUnreadable(m_client + "PivotraC.ini");
    TPivotraIniC ini;
    // The client keeps its defaults next to the error, so ReadError or the result of Load must be
    // consulted to notice the failure.
    EXPECT_EQ(ini.ReadError, reason);
    EXPECT_FALSE(ini.Load());
    EXPECT_EQ(Servers(ini.ServerList), std::vector<std::string>{"127.0.0.1:211"});
}

TEST_F(ClientConfigTest, ReadsEveryKey)
{
    // The keys are found in any case, as supportcallback shows. The host value is trimmed as a
    // whole and then split at semicolons, but its parts are not trimmed: "alpha " keeps its blank,
    // and the last semicolon adds no entry.
    WriteClientFile("[client components]\r\nLangType=CHT\r\n"
                    "[ProductVersion]\r\nVersion=9.1\r\n"
                    "[UserDefine]\r\nCreateGifBeforeSendEF=\r\n"
                    "[CodePage]\r\nUICodePage=950\r\nDBCodePage=936\r\n"
                    "[Server Information]\r\nsupportcallback=yes\r\nComputerName= alpha ;beta; \r\nServerPort=8211\r\n"
                    "[TaskMessageCenter Setting]\r\nAutoCheckNewMsg=0\r\nCheckInterval=5\r\nPopupMsg=0\r\nLoginCheck=1\r\n");
    const TPivotraIniC ini;
    EXPECT_EQ(ini.LangType, "CHT");
    EXPECT_EQ(ini.ProductVersion, "9.1");
    EXPECT_EQ(ini.CreateGifBeforeSendEF, "") << "a present empty value reads empty";
    EXPECT_EQ(ini.UICodePage, "950");
    EXPECT_EQ(ini.UIConvertType, ctGBToBig5);
    EXPECT_EQ(ini.DBConvertType, ctGBToBig5);
    EXPECT_TRUE(ini.SupportCallBack);
    EXPECT_EQ(Servers(ini.ServerList), (std::vector<std::string>{"alpha :8211", "beta:8211"}));
#ifndef QVX_LINE7
    EXPECT_EQ(ini.AutoCheckNewMsg, "0");
    EXPECT_EQ(ini.CheckInterval, "5");
    EXPECT_EQ(ini.PopupMsg, "0");
    EXPECT_EQ(ini.LoginCheck, "1");
#endif
}

TEST_F(ClientConfigTest, ServerListFromTheHostList)
{
    // One port serves all hosts, and a port that is empty or no number becomes 211. An empty host
    // at the start or in the middle is kept, so "alpha;;beta" gives three entries; a semicolon at
    // the end adds none.
    struct Case {
        const char* computerName;
        const char* port;
        std::vector<std::string> servers;
    } cases[] = {
        {"alpha", "211", {"alpha:211"}},
        {"alpha;beta;", "300", {"alpha:300", "beta:300"}},
        {"alpha;;beta", "211", {"alpha:211", ":211", "beta:211"}},
        {";alpha", "211", {":211", "alpha:211"}},
        {"alpha;", "x", {"alpha:211"}},
        {"alpha", "", {"alpha:211"}},
    };
    for (const auto& c : cases) {
        WriteClientFile(std::string("[Server Information]\nComputerName=") + c.computerName + "\nServerPort=" + c.port
                        + "\n");
        const TPivotraIniC ini;
        EXPECT_EQ(ini.ErrorCode, "") << c.computerName;
        EXPECT_EQ(Servers(ini.ServerList), c.servers) << c.computerName;
    }
}

TEST_F(ClientConfigTest, EmptyHostListIsAnError)
{
    // After trimming, these values hold no host at all, unlike ";alpha" above, which still yields
    // two entries.
    for (const char* computerName : {"", " ", ";", " ; "}) {
        WriteClientFile(std::string("[CodePage]\nDBCodePage=950\n[Server Information]\nComputerName=") + computerName
                        + "\n[WorkDLLPath]\nA=Pkg\n[TaskMessageCenter Setting]\nPopupMsg=0\n");
        TPivotraIniC ini;
        EXPECT_EQ(ini.ErrorCode, "E;000016") << "'" << computerName << "'";
        EXPECT_TRUE(ini.ServerList.IsEmpty());
        // The error does not stop the reading: the code pages before the host list and PopupMsg
        // after it are still taken from the file. Only the library folders remain unresolved, as
        // "A=Pkg".
        EXPECT_EQ(ini.DBCodePage, "950");
        EXPECT_EQ(ini.DBConvertType, ctBig5ToGB);
        EXPECT_EQ(Lines(ini.WorkDLLPaths), std::vector<std::string>{"A=Pkg"}) << "raw lines stay";
#ifndef QVX_LINE7
        EXPECT_EQ(ini.PopupMsg, "0");
#endif
        EXPECT_FALSE(ini.Load());
    }
}

TEST_F(ClientConfigTest, SupportCallBackWords)
{
    // Just 1, Y, YES and TRUE, in any case, mean true; a short "T" or another number such as 2
    // does not.
    const std::pair<const char*, bool> cases[] = {
        {"1", true},  {"Y", true},  {"y", true},   {"YES", true}, {"yEs", true}, {"TRUE", true}, {"true", true},
        {"0", false}, {"2", false}, {"-1", false}, {"no", false}, {"T", false},  {"", false},
    };
    for (const auto& [word, expected] : cases) {
        WriteClientFile(std::string("[Server Information]\nSupportCallBack=") + word + "\n");
        EXPECT_EQ(TPivotraIniC().SupportCallBack, expected) << word;
    }
}

TEST_F(ClientConfigTest, WorkLibraryFolders)
{
    // The key names play no part in the result. Relative folders are joined to the client path, a
    // leading backslash is dropped, and one final separator is ensured. An empty value therefore
    // means the client folder itself.
    WriteClientFile("[WorkDLLPath]\n"
                    "Relative=Pkg\n"
                    "Backslash=\\Pkg\n"
                    "Slashed=Pkg/\n"
                    "Nested=a/b\n"
                    "Absolute=/opt/qvx/pkg\n"
                    "Share=//fileserver/share/pkg/\n"
                    "Empty=\n");
    const TPivotraIniC ini;
    EXPECT_EQ(Lines(ini.WorkDLLPaths),
              (std::vector<std::string>{m_client + "Pkg/", m_client + "Pkg/", m_client + "Pkg/", m_client + "a/b/",
                                        "/opt/qvx/pkg/", "//fileserver/share/pkg/", m_client}));
}

TEST(ResolvePath, PosixReading)
{
    // A path that starts with a slash is absolute, except for a lone "/", which gives the base.
    // One leading backslash is removed and no more, so of two the second stays in the joined path.
    const std::pair<const char*, const char*> cases[] = {
        {"Pkg/", "/base/Pkg/"},     {"\\Pkg/", "/base/Pkg/"}, {"/", "/base/"},          {"", "/base/"},
        {"/opt/pkg/", "/opt/pkg/"}, {"//srv/share/", "//srv/share/"}, {"\\\\srv/x/", "/base/\\srv/x/"},
    };
    for (const auto& [folder, resolved] : cases)
        EXPECT_EQ(ResolvePath(folder, "/base/"), resolved) << folder;
}

TEST_F(ClientConfigTest, PerUserProfiles)
{
    // UserName and the profile folder use at most 31 characters of the login name, so the
    // expectations are cut the same way.
    const std::string login = plat::LoginUserName().substr(0, 31);
    ASSERT_FALSE(login.empty());
    m_installation.SetPivotra("ProfileType", "1");
    WriteClientFile("[ProductVersion]\nVersion=shared\n");

    // No profile file exists yet: the shared file is read, though UserName is already the login
    // name.
    const TPivotraIniC shared;
    EXPECT_EQ(shared.ProfilePath, m_client);
    EXPECT_EQ(shared.IniFileName, m_client + "PivotraC.ini");
    EXPECT_EQ(shared.UserName, login);
    EXPECT_EQ(shared.ProfileType, "1");
    EXPECT_EQ(shared.ProductVersion, "shared");

    // The mere presence of this file moves ProfilePath and IniFileName to the user's folder.
    m_installation.WriteFile("client/Profile/" + login + "/PivotraC.ini", "[ProductVersion]\nVersion=own\n");
    const TPivotraIniC own;
    EXPECT_EQ(own.ProfilePath, m_client + "Profile/" + login + "/");
    EXPECT_EQ(own.IniFileName, own.ProfilePath + "PivotraC.ini");
    EXPECT_EQ(own.ProductVersion, "own");
    // Library folders still start from the client path, not from the profile folder.
    EXPECT_EQ(Lines(own.WorkDLLPaths), std::vector<std::string>{m_client + "C_PKG/"});

    // The user's file is still there, but with the type "0" it is ignored.
    m_installation.SetPivotra("ProfileType", "0");
    const TPivotraIniC off;
    EXPECT_EQ(off.UserName, "Default");
    EXPECT_EQ(off.ProductVersion, "shared");
}

TEST_F(ClientConfigTest, ConversionTypes)
{
    // The database type follows from the database page and the screen page: 936 to 950 is
    // ctGBToBig5, 950 to 936 is ctBig5ToGB, and equal pages need none. A missing DBCodePage counts
    // as 936 and a missing UICodePage as the system's. A screen page of 950 gives ctGBToBig5 on
    // either system, and 936 on a 950 system gives ctGBFont. Pages are compared as text, so "0950"
    // matches nothing, while the blank before " 950" is trimmed.
    struct Case {
        int systemCodePage;
        const char* codePages; // the [CodePage] lines
        const char* osCodePage;
        const char* uiCodePage;
        TConvertType ui;
        TConvertType db;
    } cases[] = {
        {936, "UICodePage=950\nDBCodePage=936", "936", "950", ctGBToBig5, ctGBToBig5},
        {936, "UICodePage=950\nDBCodePage=950", "936", "950", ctGBToBig5, ctNone},
        {950, "UICodePage=936", "950", "936", ctGBFont, ctNone},
        {950, "UICodePage=936\nDBCodePage=950", "950", "936", ctGBFont, ctBig5ToGB},
        {950, "", "950", "950", ctGBToBig5, ctGBToBig5},
        {1252, "", "437", "437", ctNone, ctNone},
        {1252, "DBCodePage=950", "437", "437", ctNone, ctNone},
        {936, "UICodePage= 950", "936", "950", ctGBToBig5, ctGBToBig5},
        {936, "UICodePage=0950", "936", "0950", ctNone, ctNone},
    };
    for (const auto& c : cases) {
        // The system page is read during construction, so it has to be set before ini is created.
        m_installation.SetCodePage(c.systemCodePage);
        WriteClientFile(std::string("[CodePage]\n") + c.codePages + "\n");
        const TPivotraIniC ini;
        EXPECT_EQ(ini.OSCodePage, c.osCodePage) << c.codePages;
        EXPECT_EQ(ini.UICodePage, c.uiCodePage) << c.codePages;
        EXPECT_EQ(ini.UIConvertType, c.ui) << c.codePages;
        EXPECT_EQ(ini.DBConvertType, c.db) << c.codePages;
    }
}

TEST_F(ClientConfigTest, MissingStoreOrKey)
{
    m_installation.SetCodePage(950);
    plat::TMachineStoreWriter store(m_installation.StorePath());
    store.DeleteKey("Software\\QVX\\Pivotra");
    store.Save();
    // The file asks for 936, so the 950 expected below shows that it was not opened.
    WriteClientFile("[CodePage]\nUICodePage=936\n");

    TPivotraIniC ini;
    EXPECT_EQ(ini.ErrorCode, "E;000015");
    EXPECT_EQ(ini.ClientPath, "");
    EXPECT_EQ(ini.ProfilePath, "");
    EXPECT_EQ(ini.ProfileType, "0");
    EXPECT_EQ(ini.UserName, "Default");
    EXPECT_EQ(ini.IniFileName, "");
    EXPECT_EQ(ini.OSCodePage, "950");
    EXPECT_EQ(ini.UICodePage, "950") << "no file is read";
    EXPECT_EQ(ini.UIConvertType, ctGBToBig5);
    EXPECT_EQ(ini.DBConvertType, ctGBToBig5);
    EXPECT_TRUE(ini.ServerList.IsEmpty());
    EXPECT_FALSE(ini.Load());

    // A store that is gone altogether gives the same code as a store without the key.
    m_installation.RemoveStore();
    EXPECT_EQ(TPivotraIniC().ErrorCode, "E;000015");
}

// The files of the configuration made older than the answers kept from them
// may be: each time a step earlier, so that every change leaves another time.
class SettledFiles {
public:
    void Settle(const std::vector<std::string>& paths)
    {
        // The age grows with each call: the first sets the files back 61 minutes, the second 62.
        // Two versions of a file thus differ in time even when written within the same clock tick.
        m_age += std::chrono::minutes(1);
        for (const std::string& path : paths)
            if (std::filesystem::exists(path))
                std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - m_age);
    }

private:
    std::chrono::minutes m_age{60};
};

// Joins code page and install path into one text, so that each expectation checks both.
std::string CurrentClientCodePage()
{
    const TUICodePage current = CurrentUICodePage(dtClient);
    return current.CodePage + " " + current.InstallPath;
}

TEST_F(ClientConfigTest, CurrentUICodePageFollowsEveryChange)
{
    SettledFiles files;
    const std::string ini = m_client + "PivotraC.ini";
    const std::string login = plat::LoginUserName().substr(0, 31);
    const std::string profileIni = m_client + "Profile/" + login + "/PivotraC.ini";
    // Has to run after each change and before the next question; it covers the store, the shared
    // file and the profile's file, and skips those that do not exist.
    const auto settle = [&] { files.Settle({m_installation.StorePath(), ini, profileIni}); };
    WriteClientFile("[CodePage]\nUICodePage=936\n");
    settle();
    EXPECT_EQ(CurrentClientCodePage(), "936 " + m_client);

    // 950 is as long as 936, so the file's size cannot give the change away.
    WriteClientFile("[CodePage]\nUICodePage=950\n");
    settle();
    EXPECT_EQ(CurrentClientCodePage(), "950 " + m_client) << "the file rewritten at its size";

    m_installation.SetPivotra("ProfileType", "1");
    m_installation.WriteFile("client/Profile/" + login + "/PivotraC.ini", "[CodePage]\nUICodePage=437\n");
    settle();
    EXPECT_EQ(CurrentClientCodePage(), "437 " + m_client) << "a profile's own file";
    // With the profile's file gone the answer must return to the shared file, so a file that
    // disappears counts as a change too.
    std::filesystem::remove(profileIni);
    settle();
    EXPECT_EQ(CurrentClientCodePage(), "950 " + m_client) << "the profile's file removed";

    std::filesystem::remove(ini);
    settle();
    EXPECT_EQ(CurrentClientCodePage(), "936 " + m_client) << "no file: the system's code page";
    m_installation.SetCodePage(950);
    settle();
    EXPECT_EQ(CurrentClientCodePage(), "950 " + m_client) << "another system code page";

    {
        // While this second installation lives, its store is the current one; the end of the block
        // brings back the first.
        test::TestInstallation other;
        other.SetPivotra("ClientPath", other.Path("elsewhere"));
        other.WriteFile("elsewhere/PivotraC.ini", "[CodePage]\nUICodePage=437\n");
        files.Settle({other.StorePath(), other.Path("elsewhere/PivotraC.ini")});
        EXPECT_EQ(CurrentClientCodePage(), "437 " + other.Path("elsewhere/")) << "another machine store";
    }
    EXPECT_EQ(CurrentClientCodePage(), "950 " + m_client) << "the first store again";
    m_installation.RemoveStore();
    // Without a store the install path is empty, so nothing follows the blank.
    EXPECT_EQ(CurrentClientCodePage(), TPivotraIniC().UICodePage + " ") << "no machine store";
}

TEST_F(ClientConfigTest, EmptyInstallationPath)
{
    m_installation.SetPivotra("ClientPath", "");
    TPivotraIniC ini;
    // An empty path is not reported as an error, so an empty ErrorCode alone does not mean that a
    // configuration was loaded; Load still answers false.
    EXPECT_EQ(ini.ErrorCode, "");
    EXPECT_TRUE(ini.ServerList.IsEmpty());
    EXPECT_EQ(ini.IniFileName, "");
    EXPECT_FALSE(ini.Load());
}

TEST_F(ClientConfigTest, NonTextStoreValueRaises)
{
    m_installation.SetPivotraInteger("ClientPath", 5);
    EXPECT_THROW(TPivotraIniC(), plat::ERegistryException);
    // Puts a proper path back, so that the next exception can come only from ProfileType.
    m_installation.SetPivotra("ClientPath", m_client);
    plat::TMachineStoreWriter store(m_installation.StorePath());
    // The length is given because the value contains a zero byte, at which a plain literal would
    // end.
    store.WriteBinary("Software\\QVX\\Pivotra", "ProfileType", std::string("\x01\x00", 2));
    store.Save();
    EXPECT_THROW(TPivotraIniC(), plat::ERegistryException);
    EXPECT_THROW(TPivotraIniS(), plat::ERegistryException);
}

TEST_F(ClientConfigTest, GarbledFilesNeverCrash)
{
    std::string binary;
    // 7919 is odd, so each run of 256 steps yields every byte value once: 0, 239, 222 and so on.
    // The content is wild but the same in every run.
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 7919) % 256);
    // The string with a zero byte in its section name is built with an explicit length, so that it
    // does not stop there.
    const std::string files[] = {
        "",
        binary,
        std::string("[Server Information\0]\nComputerName=a\0b\n", 36),
        "[[[\n=\n==\n[Server Information]\nComputerName\n=x\n[WorkDLLPath]\n=\n",
        "\xEF\xBB\xBF[Server Information]\r\nComputerName=utf8host\r\n",
    };
    for (const std::string& file : files) {
        WriteClientFile(file);
        const TPivotraIniC client;
        // Garbage may leave the host list empty, but it must not lead to another code or an
        // exception.
        EXPECT_TRUE(client.ErrorCode.empty() || client.ErrorCode == "E;000016");
        m_installation.WriteFile("client/PivotraS.ini", file);
        // Points the server at the client's folder, so both kinds of file can be tried in one
        // installation.
        m_installation.SetPivotra("ServerPath", m_client);
        const TPivotraIniS server;
        EXPECT_EQ(server.ErrorCode, "");
        EXPECT_TRUE(server.DBSettings.IsArray());
    }
    // Now the machine store itself is garbage, and that is treated like a missing store.
    m_installation.WriteFile("machine.ini", binary);
    EXPECT_EQ(TPivotraIniC().ErrorCode, "E;000015");
}

class ServerConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_installation.SetCodePage(936);
        m_installation.SetPivotra("ServerPath", m_server);
        // A fixed day makes the name of the alert file predictable for the password test; TearDown
        // removes the clock again.
        SetAlertLogClock([] { return plat::EncodeDate(2024, 3, 5); });
    }
    void TearDown() override { SetAlertLogClock(nullptr); }
    void WriteServerFile(std::string_view content) { m_installation.WriteFile("server/PivotraS.ini", content); }

    test::TestInstallation m_installation;
    const std::string m_server = m_installation.Path("server/");
};

// DBSettings row by row, "-" for a cell left unassigned.
std::vector<std::string> Cells(const plat::Variant& settings)
{
    std::vector<std::string> rows;
    // The settings must be an array of 4 rows and 8 columns before this is called. An assigned but
    // empty cell shows as nothing between the bars, which keeps it apart from an unassigned "-".
    for (int r = 0; r <= 3; ++r) {
        std::string row;
        for (int c = 0; c <= 7; ++c) {
            const plat::Variant& cell = settings.At(r, c);
            row += (c ? "|" : "") + (cell.IsEmpty() ? std::string("-") : cell.AsString());
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(ServerConfigTest, MissingFileGivesEveryDefault)
{
    const TPivotraIniS ini;
    EXPECT_EQ(ini.ServerPath, m_server);
    EXPECT_EQ(ini.ProfilePath, m_server);
    EXPECT_EQ(ini.IniFileName, m_server + "PivotraS.ini");
    EXPECT_EQ(ini.ErrorCode, "");
    // Stops the test here if the array has another shape, before Cells indexes into it.
    ASSERT_EQ(ini.DBSettings.DimCount(), 2);
    EXPECT_EQ(ini.DBSettings.HighBound(1), 3);
    EXPECT_EQ(ini.DBSettings.HighBound(2), 7);
    EXPECT_EQ(Cells(ini.DBSettings), (std::vector<std::string>{
                                         "Kestor|sa||MSSQL|||300|3000",
                                         "KestorTemp|sa||PARADOX||PostgreSQL|300|3000",
                                         "|211|1024|Chinese_Taiwan_Stroke_BIN|-|-|-|-",
                                         "EDIDATA|sa||-|-|-|-|-",
                                     }));
    // Timeouts and ports are stored as integers and names as text, even where the text is empty.
    EXPECT_EQ(ini.DBSettings.At(0, 6).Type(), plat::VarType::Integer);
    EXPECT_EQ(ini.DBSettings.At(2, 1).Type(), plat::VarType::Integer);
    EXPECT_EQ(ini.DBSettings.At(0, 4).Type(), plat::VarType::String);
    EXPECT_EQ(Lines(ini.WorkDLLPaths), std::vector<std::string>{m_server + "S_PKG/"});
    EXPECT_EQ(ini.MainDBKind, 0);
    EXPECT_FALSE(ini.SupportCallBack);
#ifndef QVX_LINE7
    EXPECT_EQ(ini.SystemControlAddress, "");
    EXPECT_EQ(ini.OtherSystemControlAddress, "");
#endif
}

TEST_F(ServerConfigTest, AnUnreadableFileIsReportedNotTakenForDefaults)
{
    const std::string reason = MakeUnreadable(m_server + "PivotraS.ini");
    TPivotraIniS ini;
    EXPECT_EQ(ini.ReadError, reason);
    EXPECT_EQ(ini.IniFileName, m_server + "PivotraS.ini");
    // Unlike the client, the server supplies no default settings when its file exists but cannot
    // be opened.
    EXPECT_FALSE(ini.DBSettings.IsArray());
    EXPECT_FALSE(ini.Load());
    // With the file gone, the same object can be loaded again: a missing file is no failure, so
    // the defaults apply and ReadError is cleared.
    std::filesystem::remove(m_server + "PivotraS.ini");
    EXPECT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadError, "");
}

TEST_F(ServerConfigTest, ReadsEveryKeyAndDecodesPasswords)
{
    // Some values are faulty on purpose. The timeout "abc" falls back to 3000 and the socket port
    // "x" to 1024, and the blanks around "ctl host" are trimmed. The key XXXXXX holds the main
    // password, which is decoded like TempPassword, while EctPassword is taken as written.
    WriteServerFile("[ProductVersion]\nVersion=9.0\n"
                    "[CodePage]\nUICodePage=950\nDBCodePage=950\n"
                    "[DBE Setting]\nMainUserName=erp\nXXXXXX=" + EncodeSQLSa("main secret") + "\n"
                    "MainAlias=Main\nMainDBType=oracle\nMainDBName=ERP\nMainServerName=db1\n"
                    "SystemControlAddress=ctl1\nOtherSystemControlAddress=  \n"
                    "MainConnectionTimeOut=30\nMainCommandTimeOut=abc\n"
                    "TempAlias=T\nTempUserName=tmp\nTempPassword=" + EncodeSQLSa("") + "\n"
                    "TempDBType=SQLITE\nTempDBName=tmp.db\nTempDriverName=sqlite\n"
                    "TempConnectionTimeOut=31\nTempCommandTimeOut=32\n"
                    "DataBaseCodeOrder=Chinese_PRC_BIN\nEctAlias=E\nEctUserName=ect\nEctPassword=plain\n"
                    "[DBPasswordCtrl]\nComputerName=  ctl host \nServerPort=2111\nClientSocketPort=x\n"
                    "SupportCallBack=True\n"
                    "[WorkDLLPath]\nA=S_PKG2\nB=/srv/pkg\n");
    const TPivotraIniS ini;
    EXPECT_EQ(ini.ProductVersion, "9.0");
    EXPECT_EQ(ini.UIConvertType, ctGBToBig5);
    EXPECT_EQ(ini.DBConvertType, ctNone);
    EXPECT_EQ(Cells(ini.DBSettings), (std::vector<std::string>{
                                         "Main|erp|main secret|oracle|ERP|db1|30|3000",
                                         "T|tmp||SQLITE|tmp.db|sqlite|31|32",
                                         "ctl host|2111|1024|Chinese_PRC_BIN|-|-|-|-",
                                         "E|ect|plain|-|-|-|-|-",
                                     }));
    EXPECT_EQ(ini.MainDBKind, 1);
    EXPECT_TRUE(ini.SupportCallBack);
    EXPECT_EQ(Lines(ini.WorkDLLPaths), (std::vector<std::string>{m_server + "S_PKG2/", "/srv/pkg/"}));
#ifndef QVX_LINE7
    EXPECT_EQ(ini.SystemControlAddress, "ctl1");
    // The file gives only blanks for this address, so the main server's name is used.
    EXPECT_EQ(ini.OtherSystemControlAddress, "db1");
#endif
}

TEST_F(ServerConfigTest, UndecodablePasswordGivesTheMarker)
{
    // One value can be decoded from its first two characters and one not at all. The failure
    // raises nothing: the marker takes the password's cell and a line goes to the server's alert
    // log.
    WriteServerFile("[DBE Setting]\nXXXXXX=E6G\nTempPassword=zz\n");
    const TPivotraIniS ini;
    EXPECT_EQ(ini.DBSettings.At(0, 2).AsString(), "s") << "a trailing single digit is ignored";
    EXPECT_EQ(ini.DBSettings.At(1, 2).AsString(), PasswordErrorMarker);
    EXPECT_NE(m_installation.ReadFile("server/Log/Alert_Tessaron_20240305.log").find("Programer Message: "),
              std::string::npos);
}

TEST_F(ServerConfigTest, MainDBKind)
{
    // The whole name has to match, though in any case: "oracle" is 1, but "ORACLE8" is 0 like any
    // unknown type.
    const std::pair<const char*, int> cases[] = {
        {"ORACLE", 1}, {"oracle", 1}, {"Db2", 2}, {"DB2", 2}, {"MSSQL", 0}, {"", 0}, {"ORACLE8", 0},
    };
    for (const auto& [type, kind] : cases) {
        WriteServerFile(std::string("[DBE Setting]\nMainDBType=") + type + "\n");
        EXPECT_EQ(TPivotraIniS().MainDBKind, kind) << type;
    }
}

#ifndef QVX_LINE7
TEST_F(ServerConfigTest, ControlAddressesFallBackToTheMainServer)
{
    // One address is present but empty and the other is absent; both have to end up as the main
    // server's name.
    WriteServerFile("[DBE Setting]\nMainServerName=db1\nSystemControlAddress=\n");
    const TPivotraIniS blank;
    EXPECT_EQ(blank.SystemControlAddress, "db1");
    EXPECT_EQ(blank.OtherSystemControlAddress, "db1");
}
#endif

TEST_F(ServerConfigTest, FailuresOfTheStore)
{
    // An empty path and a missing store both leave DBSettings unassigned, but only the missing
    // store sets an error code.
    m_installation.SetPivotra("ServerPath", "");
    TPivotraIniS empty;
    EXPECT_EQ(empty.ErrorCode, "");
    EXPECT_TRUE(empty.DBSettings.IsEmpty());
    EXPECT_FALSE(empty.Load());

    m_installation.RemoveStore();
    const TPivotraIniS missing;
    EXPECT_EQ(missing.ErrorCode, "E;000015");
    EXPECT_TRUE(missing.DBSettings.IsEmpty());
    EXPECT_EQ(missing.UserName, "Default");
}

TEST_F(ServerConfigTest, PerUserProfile)
{
    const std::string login = plat::LoginUserName().substr(0, 31);
    // "yes" turns profiles on just as "1" does in the client's test.
    m_installation.SetPivotra("ProfileType", "yes");
    // No shared file is written here, so the alias "Mine" can come only from the user's own file.
    m_installation.WriteFile("server/Profile/" + login + "/PivotraS.ini", "[DBE Setting]\nMainAlias=Mine\n");
    const TPivotraIniS ini;
    EXPECT_EQ(ini.ProfilePath, m_server + "Profile/" + login + "/");
    EXPECT_EQ(ini.UserName, login);
    EXPECT_EQ(ini.DBSettings.At(0, 0).AsString(), "Mine");
}

} // namespace
} // namespace qvx
