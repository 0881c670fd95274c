#include "tests/host/HostFixture.h"

#include "appserver/storage/Connection.h"
#include "platform/core/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestor {
namespace {

using appsv::testing::RunTool;

// The shell as a user runs it: a process on an installation, here driven
// by a script on the offscreen platform. What it did is read from its log.
class ShellTest : public ::testing::Test {
protected:
    ShellTest() { testing::InstallTestModule(m_install, "WOPI27"); }

    std::string WriteScript(const std::string& text)
    {
        const std::string file = m_install.Folder() + "/session.kst";
        std::ofstream(file) << text;
        return file;
    }
    std::vector<std::string> UserFolders() const
    {
        return {"XDG_STATE_HOME=" + m_install.Folder() + "/state", "XDG_CONFIG_HOME=" + m_install.Folder() + "/config"};
    }
    std::string LogFile() const { return m_install.Folder() + "/state/kestor/kestor.log"; }
    // Runs a scripted session; m_output is the log it wrote, m_stdout what
    // it printed.
    int Kestor(const std::string& script, const std::string& password, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"--user", "USER01", "--company", "DEMO01", "--program", "WOPI27",
                                      "--password-stdin", "--offscreen", "--script", script};
        args.insert(args.end(), extra.begin(), extra.end());
        std::filesystem::remove(LogFile());
        const int status = RunTool("kestor", args, &m_stdout, UserFolders(), password + "\n");
        std::stringstream log;
        log << std::ifstream(LogFile()).rdbuf();
        m_output = log.str();
        return status;
    }
    std::size_t Find(const std::string& text, std::size_t from = 0) const { return m_output.find(text, from); }
    int Count(const std::string& text) const
    {
        int count = 0;
        for (auto at = Find(text); at != std::string::npos; at = Find(text, at + 1))
            ++count;
        return count;
    }

    appsv::testing::DemoInstallation m_install;
    std::string m_output;
    std::string m_stdout;
};

TEST_F(ShellTest, ScriptedSessionRunsTheProgramThroughItsLife)
{
    const std::string shots = m_install.Folder() + "/shots";
    std::filesystem::create_directory(shots);
    const std::string script = WriteScript("# a whole session\n"
                                           "type edtText hello\n"
                                           "click btnAsk\n"
                                           "answer Yes\n"
                                           "screenshot main\n"
                                           "click btnClose\n"
                                           "wait\n");
    ASSERT_EQ(Kestor(script, appsv::testing::kUserPassword, {"--screenshot", shots}), 0) << m_output;
    std::size_t at = 0;
    for (const char* code : {"256", "272", "320", "288", "304"}) {
        at = Find(std::string("notify WOPI27 ") + code, at);
        EXPECT_NE(at, std::string::npos) << code << " in\n" << m_output;
    }
    EXPECT_NE(Find("closed WOPI27 return code 105"), std::string::npos) << m_output;
    EXPECT_TRUE(std::filesystem::is_regular_file(shots + "/main.png"));
    int pngs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        pngs += entry.path().extension() == ".png";
    EXPECT_GT(pngs, 3);
    EXPECT_EQ(Find(appsv::testing::kUserPassword), std::string::npos);
    // The trace is the log's, not standard output's.
    EXPECT_EQ(m_stdout, "");
}

TEST_F(ShellTest, KeysReachTheFocusedControlAndModalProgramsEndTheirLoop)
{
    ASSERT_EQ(Kestor(WriteScript("type edtText abc\nkey Escape\nwait\n"), appsv::testing::kUserPassword), 0)
        << m_output;
    EXPECT_NE(Find("closed WOPI27 return code 3"), std::string::npos) << m_output;

    ASSERT_EQ(Kestor(WriteScript("click btnAsk\nanswer No\nclick btnClose\n"), appsv::testing::kUserPassword,
                     {"--modal"}),
              0)
        << m_output;
    EXPECT_NE(Find("start WOPI27 modal"), std::string::npos) << m_output;
    EXPECT_NE(Find("closed WOPI27 return code 0"), std::string::npos) << m_output;
}

TEST_F(ShellTest, ScriptAnswersTheLookupWindow)
{
    ASSERT_EQ(Kestor(WriteScript("click btnLookup\nkey Down\nanswer OK\nclick btnClose\n"),
                     appsv::testing::kUserPassword),
              0)
        << m_output;
    EXPECT_NE(Find("lookup COPMA 61"), std::string::npos) << m_output;
    EXPECT_NE(Find("closed WOPI27 return code 1000"), std::string::npos) << m_output;
}

// Each script ends the way its steps say, never hanging and never hiding a
// fault behind exit status 0.
TEST_F(ShellTest, ScriptFaultsEndTheSessionTheWayTheStepsSay)
{
    const struct {
        const char* Script;
        std::vector<std::string> Extra;
        int Status;
        const char* Logged;
    } cases[] = {
        // a failing step while a dialog is up cancels the dialog
        {"click btnAsk\nclick btnNowhere\n", {}, 5, "dialog cancelled, the script failed"},
        // steps the programs never saw fail the session
        {"click btnClose\nclick btnAsk\n", {}, 5, "closed before this step ran"},
        // a confirmed modal form stays confirmed
        {"click btnConfirm\n", {"--modal"}, 0, "end WOPI27 result confirmed"},
        // Enter types its character into the edit when the key-down leaves it
        {"type edtText ab\nkey Enter\nclick btnClose\n", {}, 0, "closed WOPI27 return code 10002"},
        // an error of a click is the application's to show, and can be answered
        {"click btnRaise\nanswer OK\nclick btnClose\n", {}, 0, "raised: Raised by the test program"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Kestor(WriteScript(c.Script), appsv::testing::kUserPassword, c.Extra), c.Status)
            << c.Script << m_output;
        EXPECT_NE(Find(c.Logged), std::string::npos) << c.Script << m_output;
        EXPECT_NE(Find("notify WOPI27 304"), std::string::npos) << c.Script << m_output;
    }
    EXPECT_NE(Find("answered dialog with OK"), std::string::npos) << m_output;
    EXPECT_NE(Find("closed WOPI27 return code 0"), std::string::npos) << m_output;
}

TEST_F(ShellTest, CloseHandlesWhatItPostedBeforeTheNextStep)
{
    ASSERT_EQ(Kestor(WriteScript("close\n"), appsv::testing::kUserPassword), 0) << m_output;
    EXPECT_EQ(Count("notify WOPI27 320"), 1) << m_output;
    EXPECT_EQ(Count("notify WOPI27 304"), 1) << m_output;
}

// Over TCP the program server accepts the module's logins only with the
// ticket of the shell's password login.
TEST_F(ShellTest, OverTcpTheLoginTicketCarriesTheProgramLogin)
{
    appsv::testing::Daemon daemon;
    plat::TIniFile ini(m_install.Folder() + "/client/PivotraC.ini");
    ini.WriteString("Server Information", "ComputerName", "localhost");
    ini.WriteInteger("Server Information", "ServerPort", daemon.Port());
    ini.UpdateFile();
    ASSERT_EQ(Kestor(WriteScript("click btnClose\n"), appsv::testing::kUserPassword), 0) << m_output;
    EXPECT_NE(Find("notify WOPI27 304"), std::string::npos) << m_output;
    // The shell's end is its logout: the ticket is of no use to anyone after it.
    appsv::storage::ConnectionConfig config;
    config.FilePath = m_install.ServerPath() + "kestor.db";
    auto db = appsv::storage::Connection::Open(config);
    EXPECT_EQ(db->Query("SELECT COUNT(*) FROM LOGIN_TICKET").Rows.at(0).At(0).AsInteger(), 0);
    EXPECT_EQ(Kestor(WriteScript("wait\n"), "wrong-secret-8"), 3);
}

TEST_F(ShellTest, WrongPasswordIsRefusedAndNeverShown)
{
    EXPECT_EQ(Kestor(WriteScript("wait\n"), "wrong-secret-9"), 3);
    EXPECT_EQ(Find("wrong-secret-9"), std::string::npos);
    EXPECT_EQ(m_stdout.find("wrong-secret-9"), std::string::npos);
    EXPECT_EQ(Find("notify"), std::string::npos);
    EXPECT_NE(Find("refused (code 2)"), std::string::npos) << m_output;
}

TEST_F(ShellTest, ScriptErrorsNameTheLineAndFailTheSession)
{
    EXPECT_EQ(Kestor(WriteScript("frobnicate x\n"), appsv::testing::kUserPassword), 2);
    EXPECT_EQ(Kestor(WriteScript("answer OK\n"), appsv::testing::kUserPassword), 5);
    EXPECT_NE(Find("closing the programs"), std::string::npos) << m_output;
    EXPECT_EQ(Kestor(WriteScript("click btnNowhere\n"), appsv::testing::kUserPassword), 5);
    EXPECT_NE(Find("notify WOPI27 304"), std::string::npos) << m_output;
}

// The command line's manners: help and version on standard output, wrong
// arguments named, and no display a clear error instead of a hidden window.
TEST_F(ShellTest, CommandLineAnswersHelpVersionAndMissingDisplay)
{
    const struct {
        std::vector<std::string> Args;
        std::vector<std::string> Environment;
        int Status;
        const char* Printed;
    } cases[] = {
        {{"--help"}, {}, 0, "usage: kestor"},
        {{"--version"}, {}, 0, "kestor 9."},
        {{"--frobnicate"}, {}, 1, ""},
        {{"--user", "USER01"}, {}, 1, ""},
        {{"--modal"}, {}, 1, ""},
        {{}, {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, 2, ""},
        {{}, {"DISPLAY=:987", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, 2, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> environment = UserFolders();
        environment.insert(environment.end(), c.Environment.begin(), c.Environment.end());
        std::string printed;
        EXPECT_EQ(RunTool("kestor", c.Args, &printed, environment), c.Status) << c.Args.size();
        EXPECT_NE(printed.find(c.Printed), std::string::npos) << printed;
    }
}

} // namespace
} // namespace kestor
