/*
 * Runs the command line tool against an installation made for the test, and checks its exit codes
 * and the accounts and files it leaves behind. Whether a password took effect is judged by logging
 * in through a HostServices object in this process, with no daemon involved. In these cases 0 is
 * success, 2 a request refused for what it names or finds, and 1 arguments that are wrong in
 * themselves.
 */
#include "tests/appserver/server/DemoInstallation.h"

#include "appserver/server/LoginCodes.h"
#include "platform/automation/OleCall.h"
#include "platform/automation/OleClassRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace appsv::testing {
namespace {

using plat::Variant;

// The ticket is received only because Login takes a reference for it; the callers need just the
// code.
int HostLoginInProcess(const std::string& user, const std::string& password)
{
    Variant host = plat::CreateOleObject("APPSV08S.HostServices");
    Variant ticket;
    return plat::CallMethod(host, "Login", {user, "DEMO01", password, Variant::Ref(ticket)}).AsInt();
}

class ToolTest : public ::testing::Test {
protected:
    // The framework builds a fresh fixture for each test, so users added in one are not seen in
    // another.
    DemoInstallation m_install;
};

TEST_F(ToolTest, UserAddAndPasswdTakeThePasswordFromStandardInput)
{
    // The last argument is fed to the tool as standard input. The line end is not part of the
    // password, as the login without it shows.
    EXPECT_EQ(RunTool("pivotra", {"user", "add", "USER09", "STAFF", "DEMO01"}, nullptr, {}, "first-pw\n"), 0);
    EXPECT_EQ(HostLoginInProcess("USER09", "first-pw"), LoginAccepted);
    EXPECT_EQ(RunTool("pivotra", {"user", "passwd", "USER09"}, nullptr, {}, "second-pw\n"), 0);
    // A wrong password for an existing user is answered with LoginUnknownUser.
    EXPECT_EQ(HostLoginInProcess("USER09", "first-pw"), LoginUnknownUser);
    EXPECT_EQ(HostLoginInProcess("USER09", "second-pw"), LoginAccepted);

    EXPECT_EQ(RunTool("pivotra", {"user", "add", "USER09", "STAFF", "DEMO01"}, nullptr, {}, "x\n"), 2); // exists
    EXPECT_EQ(RunTool("pivotra", {"user", "add", "USER10", "NOGROUP", "DEMO01"}, nullptr, {}, "x\n"), 2);
    EXPECT_EQ(RunTool("pivotra", {"user", "add", "USER10", "STAFF", "NOCO"}, nullptr, {}, "x\n"), 2);
    EXPECT_EQ(RunTool("pivotra", {"user", "passwd", "USER09"}, nullptr, {}, ""), 2);
    EXPECT_EQ(RunTool("pivotra", {"user", "passwd", "NOBODY"}, nullptr, {}, "x\n"), 2);
    EXPECT_EQ(RunTool("pivotra", {"user", "add", "USER10"}), 1);
}

TEST_F(ToolTest, InstallKeepsThePasswordEncodedAndRefusesToOverwriteUnlessForced)
{
    const std::string ini = m_install.ServerPath() + "PivotraS.ini";
    std::stringstream text;
    text << std::ifstream(ini).rdbuf();
    EXPECT_NE(text.str().find("XXXXXX="), std::string::npos);
    // The line end in the pattern restricts it to a whole value; a longer one that merely starts
    // with these letters would not match.
    EXPECT_EQ(text.str().find("=demo\n"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(ini).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);

    for (const char* file : {"client/Language", "client/MultiLanguage/CHS/TfrmWOPI27.Lng",
                             "client/MultiLanguage/ENG/TQVForm.Lng", "client/PivotraC.ini"})
        EXPECT_TRUE(std::filesystem::exists(m_install.Folder() + "/" + file)) << file;

    EXPECT_EQ(RunTool("pivotra", {"install", m_install.Folder(), "--demo", "--hash-cost", "minimal"}), 2);
    // The fourth argument sets environment variables for the tool. The login with the new password
    // proves that --force renews the accounts too.
    EXPECT_EQ(RunTool("pivotra", {"install", m_install.Folder(), "--demo", "--hash-cost", "minimal", "--force"}, nullptr,
                      {"QVX_DEMO_USER_PASSWORD=changed"}),
              0);
    EXPECT_EQ(HostLoginInProcess("USER01", "changed"), LoginAccepted);
    // The highest TCP port is 65535. Without --force this folder would otherwise give 2, so the 1
    // shows that the port is judged first.
    EXPECT_EQ(RunTool("pivotra", {"install", m_install.Folder(), "--port", "99999"}), 1);
}

} // namespace
} // namespace appsv::testing
