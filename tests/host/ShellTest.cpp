#include "tests/host/HostFixture.h"

#include "platform/core/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kestor {
namespace {

using appsv::testing::RunTool;

// The shell as a user runs it: a process on an installation, here driven
// by a script on the offscreen platform.
class ShellTest : public ::testing::Test {
protected:
    ShellTest() { testing::InstallTestModule(m_install, "WOPI27"); }

    std::string WriteScript(const std::string& text)
    {
        const std::string file = m_install.Folder() + "/session.kst";
        std::ofstream(file) << text;
        return file;
    }
    int Kestor(const std::string& script, const std::string& password, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"--user", "USER01", "--company", "DEMO01", "--program", "WOPI27",
                                      "--password-stdin", "--offscreen", "--script", script};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunTool("kestor", args, &m_output, {}, password + "\n");
    }
    std::size_t Find(const std::string& text, std::size_t from = 0) const { return m_output.find(text, from); }

    appsv::testing::DemoInstallation m_install;
    std::string m_output;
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
    EXPECT_EQ(Kestor(WriteScript("wait\n"), "wrong-secret-8"), 3);
}

TEST_F(ShellTest, WrongPasswordIsRefusedAndNeverShown)
{
    EXPECT_EQ(Kestor(WriteScript("wait\n"), "wrong-secret-9"), 3);
    EXPECT_EQ(Find("wrong-secret-9"), std::string::npos);
    EXPECT_EQ(Find("notify"), std::string::npos);
}

TEST_F(ShellTest, ScriptErrorsNameTheLineAndFailTheSession)
{
    EXPECT_EQ(Kestor(WriteScript("frobnicate x\n"), appsv::testing::kUserPassword), 2);
    EXPECT_EQ(Kestor(WriteScript("answer OK\n"), appsv::testing::kUserPassword), 5);
    EXPECT_NE(Find("closing the programs"), std::string::npos) << m_output;
    EXPECT_EQ(Kestor(WriteScript("click btnNowhere\n"), appsv::testing::kUserPassword), 5);
    EXPECT_NE(Find("notify WOPI27 304"), std::string::npos) << m_output;
}

} // namespace
} // namespace kestor
