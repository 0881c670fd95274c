/*
 * Tests the pivotra command-line tool against a demo installation. The tests run the tool as a
 * command and check its exit status and output, and often its effect through in-process logins and
 * calls, so that a change made by the tool must be visible to the server code as well. They cover
 * refusals, help texts, the life of a user, open sessions, new companies, the change history and
 * installation. The environment variable QVX_MACHINE_STORE selects the installation in use, and
 * the last test switches it.
 */
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/ServerClient.h"

#include "appserver/server/InstalledServer.h"
#include "appserver/server/LoginCodes.h"
#include "appserver/storage/ChangeHistory.h"
#include "platform/core/CodePage.h"
#include "platform/automation/OleCall.h"
#include "platform/automation/OleClassRegistry.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace appsv::testing {
namespace {

using plat::Variant;

// Six comma-separated fields, the first one empty. The tool quotes the same text as its model when
// a rights string has the wrong form, so the refusal test compares against it.
const std::string kRights = ",Y,N,YYYYYYYYYYYY,YYYYYYY,YYYYYYY";

struct ToolRun {
    int Status;
    std::string Output; // standard output and error
};

ToolRun Pivotra(const std::vector<std::string>& args, const std::string& input = {},
            const std::vector<std::string>& environment = {})
{
    ToolRun run;
    run.Status = RunToolTelling("pivotra", args, &run.Output, environment, input, true);
    return run;
}

// The server takes the company before the password, unlike this function's own parameters. The
// ticket comes back through the reference and is dropped, as only the login code matters.
int InProcessHostLogin(const std::string& user, const std::string& password, const std::string& company = "DEMO01")
{
    Variant host = plat::CreateOleObject("APPSV08S.HostServices");
    Variant ticket;
    return plat::CallMethod(host, "Login", {user, company, password, Variant::Ref(ticket)}).AsInt();
}

// Logs in to the program's server object with user, company and database; the caller gives no
// password. The object is let go on return, so a test that needs the connection makes its own.
int InProcessProgramLogin(const std::string& user, const std::string& company, const std::string& database)
{
    Variant server = plat::CreateOleObject("APPSV08S.Class1");
    Variant login = LoginArray(user, company, database);
    return plat::CallMethod(server, "Connect", {Variant::Ref(login)}).AsInt();
}

class AdminToolTest : public ::testing::Test {
protected:
    // Googletest makes a new fixture for each test, so each one works with its own
    // DemoInstallation object.
    DemoInstallation m_install;
};

// One refused command line. In the table below status 1 goes with a command line that is wrong in
// itself, 2 with one that fails when it is carried out. Says is a part of the output, not all of
// it.
struct Refusal {
    std::vector<std::string> Args;
    int Status;
    std::string Says;
};

TEST_F(AdminToolTest, WrongInputIsRefusedInWords)
{
    // Some rows sit right at a limit: USER0000009 has 11 bytes where 10 are allowed, and
    // 2026-02-30 has the right shape but is no day of the calendar. In ,Y,Q, the empty first field
    // counts as 0, so the Q is in field 2.
    const Refusal refusals[] = {
        {{"user", "add", "USER0000009", "STAFF", "DEMO01"}, 1, "user ID longer than 10 bytes"},
        {{"user", "add", "US ER", "STAFF", "DEMO01"}, 1, "holds a space, quote, comma or control character"},
        {{"user", "add", "USER09", "NOGROUP", "DEMO01"}, 2, "no such group NOGROUP"},
        {{"user", "add", "USER09", "STAFF", "NOCO"}, 2, "no such company NOCO"},
        {{"user", "add", "USER01", "STAFF", "DEMO01"}, 2, "the user USER01 exists already"},
        {{"user", "add", "USER09", "STAFF", "DEMO01", "--bogus", "x"}, 1, "unknown option --bogus"},
        {{"user", "add", "USER09"}, 1, "wrong number of arguments for user add"},
        {{"user", "passwd", "NOBODY"}, 2, "no such user NOBODY"},
        {{"user", "disable", "NOBODY"}, 2, "no such user NOBODY"},
        {{"user", "delete", "NOBODY"}, 2, "no such user NOBODY"},
        {{"user", "frobnicate"}, 1, "unknown subcommand user frobnicate"},
        {{"user", "list", "--name", "x"}, 1, "--name belongs to user add"},
        {{"user", "grant", "USER01", "DEMO01", "WOPI27", ",Y,N,YYY"}, 1, "expected the form " + kRights},
        {{"user", "grant", "USER01", "DEMO01", "WOPI27", ",Y,Q,YYYYYYYYYYYY,YYYYYYY,YYYYYYY"}, 1, "field 2 must be"},
        {{"user", "grant", "USER01", "DEMO01", "NOPROG", kRights}, 2, "no such program NOPROG"},
        {{"user", "grant", "USER01", "NOCO", "WOPI27", kRights}, 2, "no such company NOCO"},
        {{"user", "revoke", "USER01", "DEMO01", "WOPI27"}, 2, "no rights of his own for WOPI27"},
        {{"company", "add", "DEMO01", "Again"}, 2, "the company DEMO01 exists already"},
        {{"company", "add", "COMPANY0001", "Long"}, 1, "company ID longer than 10 bytes"},
        {{"company", "add", "NEW01", "New", "--db", "DEMO01DB"}, 2, "is the company DEMO01's already"},
        {{"company", "remove", "DEMO01"}, 1, "unknown subcommand company remove"},
        {{"history", "NOCO"}, 2, "no such company NOCO"},
        {{"history", "DEMO01", "--since", "2026-13-01"}, 1, "is not of the form YYYY-MM-DD"},
        {{"history", "DEMO01", "--since", "2026-02-30"}, 1, "is not of the form YYYY-MM-DD"},
        {{"history", "DEMO01", "--format", "xml"}, 1, "format 'xml' is not one of text, csv, json"},
        {{"history", "DEMO01", "--program", "NO,PROGRAM"}, 1, "program ID"},
        {{"history", "--prune-before", "yesterday"}, 1, "is not of the form YYYY-MM-DD"},
        {{"history", "DEMO01", "--prune-before", "2026-01-01"}, 1, "--prune-before takes no company"},
        {{"history"}, 1, "history needs one company"},
        {{"passwd", "decode", "ABC"}, 2, "has an odd number of digits"},
        {{"passwd", "decode", "zz12"}, 2, "is not an encoded password"},
        {{"--bogus"}, 1, "unknown option '--bogus'"},
        {{"config", "server", "--verbose"}, 1, "unknown option --verbose"},
        {{"language", "build", "x", "--force"}, 1, "unknown option --force"},
        {{"install", m_install.Folder(), "--demo", "--colour", "red"}, 1, "unknown option --colour"},
    };
    for (const Refusal& refusal : refusals) {
        // A password is supplied in each run, so that its absence cannot be the reason for a
        // refusal.
        const ToolRun run = Pivotra(refusal.Args, "pw\n");
        std::string line;
        for (const std::string& a : refusal.Args)
            line += a + " ";
        EXPECT_EQ(run.Status, refusal.Status) << line << "\n" << run.Output;
        EXPECT_NE(run.Output.find(refusal.Says), std::string::npos) << line << "\n" << run.Output;
    }
}

TEST_F(AdminToolTest, EveryCommandAndSubcommandExplainsItself)
{
    // Help is asked for at three levels, the tool, a command and a subcommand, and once in the
    // short form -h.
    const std::vector<std::vector<std::string>> asks = {
        {"--help"},           {"install", "--help"}, {"user", "--help"}, {"user", "grant", "--help"},
        {"company", "--help"}, {"history", "--help"}, {"passwd", "decode", "-h"}, {"config", "--help"},
        {"convert", "--help"}, {"language", "--help"},
    };
    for (const auto& ask : asks) {
        const ToolRun run = Pivotra(ask);
        EXPECT_EQ(run.Status, 0) << ask[0];
        EXPECT_NE(run.Output.find("usage: pivotra"), std::string::npos) << ask[0] << "\n" << run.Output;
        EXPECT_NE(run.Output.find("Exit status"), std::string::npos) << ask[0];
    }
    EXPECT_NE(Pivotra({"install", "--help"}).Output.find("--demo"), std::string::npos);
    const ToolRun version = Pivotra({"--version"});
    EXPECT_EQ(version.Status, 0);
    // rfind() with position 0 finds a match only at the very start, so the output must begin with
    // the tool's name.
    EXPECT_EQ(version.Output.rfind("pivotra ", 0), 0u) << version.Output;
}

TEST_F(AdminToolTest, AUsersLifeFromAddToDelete)
{
    // The steps build on each other, so those that set things up stop the test when they fail.
    ASSERT_EQ(Pivotra({"user", "add", "USER09", "STAFF", "DEMO01", "--name", "Nine"}, "first-pw\n").Status, 0);
    EXPECT_NE(Pivotra({"user", "list"}).Output.find("USER09\tNine\tSTAFF\tactive\tDEMO01\n"), std::string::npos);
    EXPECT_EQ(InProcessHostLogin("USER09", "first-pw"), LoginAccepted);
    ASSERT_EQ(Pivotra({"user", "passwd", "USER09"}, "second-pw\n").Status, 0);
    // A wrong password gets the same answer as an unknown user; a disabled or deleted user gets it
    // below too.
    EXPECT_EQ(InProcessHostLogin("USER09", "first-pw"), LoginUnknownUser);
    // The failed change leaves the password alone: second-pw still works after the user is enabled
    // again.
    EXPECT_EQ(Pivotra({"user", "passwd", "USER09"}, "").Status, 2); // no password given

    ASSERT_EQ(Pivotra({"user", "disable", "USER09"}).Status, 0);
    EXPECT_NE(Pivotra({"user", "list"}).Output.find("USER09\tNine\tSTAFF\tdisabled"), std::string::npos);
    EXPECT_EQ(InProcessHostLogin("USER09", "second-pw"), LoginUnknownUser);
    ASSERT_EQ(Pivotra({"user", "enable", "USER09"}).Status, 0);
    EXPECT_EQ(InProcessHostLogin("USER09", "second-pw"), LoginAccepted);
    EXPECT_EQ(Pivotra({"user", "unlock", "USER09"}).Status, 0);

    // Grant gives the company and own rights; revoking them goes back step by step.
    EXPECT_EQ(InProcessProgramLogin("USER09", "DEMO02", "DEMO02DB"), LoginNotInCompany);
    ASSERT_EQ(Pivotra({"user", "grant", "USER09", "DEMO02", "WOPI27", kRights}).Status, 0);
    EXPECT_EQ(InProcessProgramLogin("USER09", "DEMO02", "DEMO02DB"), LoginAccepted);
    // A connection of its own, because SvrData has to be asked on the object that logged in.
    Variant server = plat::CreateOleObject("APPSV08S.Class1");
    Variant login = LoginArray("USER09", "DEMO02", "DEMO02DB");
    ASSERT_EQ(plat::CallMethod(server, "Connect", {Variant::Ref(login)}).AsInt(), LoginAccepted);
    EXPECT_NE(plat::CallMethod(server, "SvrData", {}).AsString().find(kRights), std::string::npos);
    ASSERT_EQ(Pivotra({"user", "revoke", "USER09", "DEMO02", "WOPI27"}).Status, 0);
    EXPECT_EQ(InProcessProgramLogin("USER09", "DEMO02", "DEMO02DB"), LoginAccepted); // the group's rights
    ASSERT_EQ(Pivotra({"user", "revoke", "USER09", "DEMO02"}).Status, 0);
    EXPECT_EQ(InProcessProgramLogin("USER09", "DEMO02", "DEMO02DB"), LoginNotInCompany);

    ASSERT_EQ(Pivotra({"user", "delete", "USER09"}).Status, 0);
    EXPECT_EQ(Pivotra({"user", "list"}).Output.find("USER09"), std::string::npos);
    EXPECT_EQ(InProcessHostLogin("USER09", "second-pw"), LoginUnknownUser);
}

TEST_F(AdminToolTest, ADisabledUsersOpenSessionEndsAtItsNextCall)
{
    ServerClient editor(0, "USER02");
    ASSERT_EQ(editor.Connect(), 0);
    editor.Main().Open();
    // The session is open before the user is disabled, so the refusal must come from a check
    // during later calls, not from the login.
    ASSERT_EQ(Pivotra({"user", "disable", "USER02"}).Status, 0);
    editor.EditMB001("N");
    EXPECT_THROW(editor.Apply(), plat::Exception);
    EXPECT_THROW(plat::CallMethod(editor.Connection().AppServer(), "History", {Variant("pvdMain")}), plat::Exception);
    // The check's answer is read after the update ran: the apply left nothing.
    ServerClient admin(0, "ADMIN");
    // USER02 can no longer log in, so the stored value is read as ADMIN.
    ASSERT_EQ(admin.Connect(), 0);
    EXPECT_EQ(admin.StoredMB001(), "Y");
}

TEST_F(AdminToolTest, ACompanyAddedIsReadyForTheAdministrators)
{
    // No --db is given, so the tool derives the database name from the company: NEW01 becomes
    // NEW01DB, as the list shows.
    ASSERT_EQ(Pivotra({"company", "add", "NEW01", "New company"}).Status, 0);
    const ToolRun list = Pivotra({"company", "list"});
    EXPECT_NE(list.Output.find("NEW01\tNew company\tNEW01DB\n"), std::string::npos) << list.Output;
    EXPECT_NE(list.Output.find("DEMO03\t"), std::string::npos);
    EXPECT_EQ(InProcessProgramLogin("ADMIN", "NEW01", "NEW01DB"), LoginAccepted);
    // Being a user elsewhere does not make USER02 a member of the new company; ADMIN gets in
    // without a grant.
    EXPECT_EQ(InProcessProgramLogin("USER02", "NEW01", "NEW01DB"), LoginNotInCompany);
    Variant host = plat::CreateOleObject("APPSV08S.HostServices");
    Variant ticket;
    ASSERT_EQ(plat::CallMethod(host, "Login", {"ADMIN", "NEW01", kAdminPassword, Variant::Ref(ticket)}).AsInt(), 0);
    const Variant settings = plat::CallMethod(host, "GetSysInfo", {"NEW01"});
    EXPECT_FALSE(settings.IsClear());
}

TEST_F(AdminToolTest, HistoryListsChangesNewestFirstInEachFormatAndOutlivesTheUser)
{
    {
        // The block ends the editor's session before the user is deleted. The history below must
        // still name USER02 after that.
        ServerClient editor(0, "USER02");
        ASSERT_EQ(editor.Connect(), 0);
        editor.Main().Open();
        editor.EditMB001("N");
        ASSERT_TRUE(editor.Apply().empty());
    }
    ASSERT_EQ(Pivotra({"user", "delete", "USER02"}).Status, 0);

    const ToolRun text = Pivotra({"history", "DEMO01", "--program", "WOPI27"});
    ASSERT_EQ(text.Status, 0) << text.Output;
    const auto update = text.Output.find("USER02  WOPI27  U  WOPMB.MB001  Y -> N");
    const auto insert = text.Output.find("WOPI27  I  WOPMB.MB001  (none) -> Y");
    // Both must be found before their order means anything: a missing insert gives npos, the
    // largest value, and would pass the comparison.
    EXPECT_NE(update, std::string::npos) << text.Output;
    EXPECT_NE(insert, std::string::npos) << text.Output;
    EXPECT_LT(update, insert) << "newest first";

    const ToolRun csv = Pivotra({"history", "DEMO01", "--format", "csv", "--since", "2000-01-01"});
    EXPECT_EQ(csv.Output.rfind("changed_at,user,program,kind,table,record,column,old_value,new_value,served_by\n", 0),
              0u);
    EXPECT_NE(csv.Output.find(",USER02,WOPI27,U,WOPMB,DEMO01,MB001,Y,N,"), std::string::npos) << csv.Output;
    const ToolRun json = Pivotra({"history", "DEMO01", "--format", "json"});
    EXPECT_NE(json.Output.find("\"user\": \"USER02\", \"program\": \"WOPI27\", \"kind\": \"U\""), std::string::npos);
    EXPECT_NE(json.Output.find("\"old_value\": null"), std::string::npos);
    EXPECT_EQ(Pivotra({"history", "DEMO01", "--since", "9999-12-31"}).Output, "");

    // A GB character whose second byte is a backslash stays one character in JSON.
    {
        auto db = storage::Connection::Open(ReadInstalledServer().Database);
        const std::string_view column[] = {"UDF01"};
        // The bytes 95 5C form one character in code page 936, followed by a plain quote. Escaping
        // byte by byte would double the 5C and break the character.
        const storage::Value before[] = {storage::Value("\x95\x5C\"")};
        const storage::Value after[] = {storage::Value()};
        storage::ChangeHistory(*db).RecordChange("WOPMB", "DEMO02", storage::ChangeKind::Update, column, before, after,
                                                 {"ADMIN", "WOPI27", "test"});
    }
    const ToolRun gb = Pivotra({"history", "DEMO02", "--format", "json"});
    // Expected is the character in UTF-8, then the quote escaped by a backslash, then the closing
    // quote of the JSON string.
    EXPECT_NE(gb.Output.find("\"old_value\": \"" + plat::ToUtf8("\x95\x5C", 936) + "\\\"\""), std::string::npos)
        << gb.Output;
    EXPECT_EQ(Pivotra({"history", "DEMO01", "--program", "OTHER"}).Output, "");

    // The limit lies in the far future, so the entries made so far are all due to go.
    const ToolRun prune = Pivotra({"history", "--prune-before", "9999-12-31T00:00:00"});
    EXPECT_EQ(prune.Status, 0) << prune.Output;
    const ToolRun after = Pivotra({"history", "DEMO03"});
    EXPECT_EQ(after.Output.find("WOPMB."), std::string::npos) << after.Output;
    // Pruning leaves an entry of its own, kind P, even in DEMO03, which the command did not name.
    EXPECT_NE(after.Output.find("P  CHANGE_HISTORY.CHANGED_AT"), std::string::npos) << after.Output;
}

TEST_F(AdminToolTest, InstallWithoutDemoMakesTheAdministratorAloneAndAFailureLeavesNothing)
{
    const std::string folder = m_install.Folder() + "/real";
    ASSERT_EQ(Pivotra({"install", folder, "--hash-cost", "minimal"}, "").Status, 2); // no password
    EXPECT_FALSE(std::filesystem::exists(folder));

    const ToolRun run = Pivotra({"install", folder, "--hash-cost", "minimal"}, "chosen-pw\n");
    ASSERT_EQ(run.Status, 0) << run.Output;
    // From here the tool and the in-process server work on the new installation, until the last
    // line sets the fixture's store again.
    setenv("QVX_MACHINE_STORE", (folder + "/machine.ini").c_str(), 1);
    EXPECT_EQ(Pivotra({"company", "list"}).Output, "");
    const ToolRun users = Pivotra({"user", "list"});
    EXPECT_EQ(users.Output.find("USER01"), std::string::npos);
    EXPECT_NE(users.Output.find("ADMIN\t"), std::string::npos);
    // The host login takes a company and a plain install has none, so one is added first.
    ASSERT_EQ(Pivotra({"company", "add", "ACME", "Acme"}).Status, 0);
    EXPECT_EQ(InProcessHostLogin("ADMIN", "admin", "ACME"), LoginUnknownUser);
    EXPECT_EQ(InProcessHostLogin("ADMIN", "chosen-pw", "ACME"), LoginAccepted);

    // A PostgreSQL server that is not there: the install fails and removes what it made.
    const std::string broken = m_install.Folder() + "/broken";
    const ToolRun failed = Pivotra({"install", broken, "--demo", "--hash-cost", "minimal", "--db-type", "postgresql",
                                "--db-server", "127.0.0.1:1", "--db-name", "x", "--db-user", "x"});
    EXPECT_EQ(failed.Status, 2) << failed.Output;
    EXPECT_FALSE(std::filesystem::exists(broken));
    // The environment belongs to the whole process, so it would otherwise still point to this
    // test's installation in later tests.
    setenv("QVX_MACHINE_STORE", m_install.StorePath().c_str(), 1);
}

} // namespace
} // namespace appsv::testing
