/*
 * Checks the host object that logs a user in and then answers menu, settings and lookup queries,
 * without starting a Daemon. Each test creates the object on a fresh demo installation and calls
 * it by name through CallMethod, with Variant::Ref around the arguments passed by reference. The
 * login belongs to the object, so the order of calls matters: most queries raise EOleError until
 * Login has returned 0. Wrong credentials show as a return code or an empty list, while a call
 * that is not allowed raises an exception.
 */
#include "tests/appserver/server/DemoInstallation.h"

#include "appserver/server/LoginCodes.h"
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/CatalogRepository.h"
#include "appserver/storage/ConnectionConfig.h"
#include "platform/automation/OleCall.h"
#include "platform/automation/OleClassRegistry.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "platform/db/DataPacket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace appsv::testing {
namespace {

namespace storage = appsv::storage;
using plat::CallMethod;
using plat::Variant;

class HostServicesTest : public ::testing::Test {
protected:
    // Discards the ticket, for tests that need just the code or a logged-in m_host.
    int Login(const std::string& user, const std::string& company, const std::string& password)
    {
        Variant ticket;
        return CallMethod(m_host, "Login", {user, company, password, Variant::Ref(ticket)}).AsInt();
    }
    // The database goes in twice, inside the argument array and beside the company DEMO01, so
    // passing another one asks for a database that does not belong to the login.
    Variant Title(const std::string& statement, const std::string& database = "DEMO01DB")
    {
        Variant name("SimpleSQL");
        Variant args = Variant::ArrayOf({statement, "MB002,MB011,MB012,MB013", database, "N"});
        return CallMethod(m_host, "GETCOUNTER", {Variant::Ref(name), Variant::Ref(args), Variant::ArrayOf({"DEMO01", database})});
    }

    // Must come before m_host: the installation sets QVX_MACHINE_STORE, and the host object is
    // created after it. On destruction the object goes before the folder.
    DemoInstallation m_install;
    Variant m_host = plat::CreateOleObject("APPSV08S.HostServices");
};

TEST_F(HostServicesTest, LoginChecksThePasswordAndNeverLogsIt)
{
    EXPECT_EQ(Login("USER01", "DEMO01", "wrong-secret-1"), LoginUnknownUser);
    // An unknown user gets the same code as a wrong password, so the answer does not reveal which
    // names exist.
    EXPECT_EQ(Login("NOBODY", "DEMO01", "wrong-secret-2"), LoginUnknownUser);
    // The password is right here, so the company alone causes the refusal, and it has a code of
    // its own.
    EXPECT_EQ(Login("USER01", "NOCO", kUserPassword), LoginNotInCompany);
    Variant ticket;
    ASSERT_EQ(CallMethod(m_host, "Login", {"USER01", "DEMO01", kUserPassword, Variant::Ref(ticket)}).AsInt(), 0);
    EXPECT_EQ(ticket.AsString().size(), 64u);
    // An object that has logged in takes no second login, even with correct credentials. A test
    // that needs two users therefore creates two objects.
    EXPECT_THROW(Login("ADMIN", "DEMO01", kAdminPassword), plat::EOleError);

    // Without this flag the checks for absent passwords would also pass if nothing had been logged
    // at all.
    bool refusalLogged = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_install.Folder())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".log")
            continue;
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        // The common start of both wrong passwords, so one search covers the two refused attempts.
        EXPECT_EQ(text.str().find("wrong-secret"), std::string::npos) << entry.path();
        EXPECT_EQ(text.str().find(kUserPassword), std::string::npos) << entry.path();
        refusalLogged = refusalLogged || text.str().find("Host login refused") != std::string::npos;
    }
    EXPECT_TRUE(refusalLogged);
}

TEST_F(HostServicesTest, MessagesAnswerBeforeTheLoginEverythingElseAfter)
{
    EXPECT_FALSE(CallMethod(m_host, "GetMessage", {"E", "100313"}).AsString().empty());
    EXPECT_FALSE(CallMethod(m_host, "GetMessage", {"E", "000015", "ENG"}).AsString().empty());
    // An unknown message number gives an empty text, not an exception.
    EXPECT_EQ(CallMethod(m_host, "GetMessage", {"E", "999999"}).AsString(), "");
    EXPECT_THROW(CallMethod(m_host, "GetSysInfo", {"DEMO01"}), plat::EOleError);
    EXPECT_THROW(Title("SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='WOPI27'"), plat::EOleError);
}

// The login window's company list: a wrong password and an unknown user
// both get no company, the right one the user's companies with their names.
TEST_F(HostServicesTest, CompaniesOfAUserNeedThePassword)
{
    // The second pair uses a password that is valid for USER01 under a name that does not exist;
    // the third leaves the password empty.
    for (const auto& [user, password] : {std::pair{"USER01", "wrong-secret-3"}, std::pair{"NOBODY", kUserPassword},
                                          std::pair{"USER01", ""}}) {
        const Variant none = CallMethod(m_host, "UserCompanies", {user, password});
        // The refusal is an array without elements, not an empty Variant, so a caller can loop
        // over the result without a special case.
        ASSERT_TRUE(none.IsArray()) << user;
        EXPECT_EQ(none.Bounds(1).Count(), 0) << user << " " << password;
    }
    const Variant companies = CallMethod(m_host, "UserCompanies", {"USER01", kUserPassword});
    ASSERT_EQ(companies.Bounds(1).Count(), 3);
    EXPECT_EQ(companies.At(0).At(0).AsString(), "DEMO01");
    // The name arrives as bytes in code page 936 and is converted before it is compared with the
    // UTF-8 literal.
    EXPECT_EQ(plat::ToUtf8(companies.At(0).At(1).AsString(), 936), "示范公司一");
    EXPECT_EQ(companies.At(2).At(0).AsString(), "DEMO03");
    EXPECT_THROW(CallMethod(m_host, "Programs"), plat::EOleError); // not before the login
}

// The menu offers what the program login would accept: a program of the
// table without a rights row of the user or the user's group is left out.
TEST_F(HostServicesTest, ProgramMenuListsTheProgramsTheUserHasRightsTo)
{
    {
        // Prepares the data directly in the SQLite file. The block releases the connection before
        // the host object is asked for its programs.
        storage::ConnectionConfig config;
        config.FilePath = m_install.ServerPath() + "kestor.db";
        auto db = storage::Connection::Open(config);
        storage::ProgramRow items;
        items.ProgramId = "INVI01";
        items.Name = "Items";
        items.EnglishName = "Item Information";
        storage::CatalogRepository(*db).PutProgram(items);
        // The rights go to the group ADMIN and not to a user, so the second half of the test also
        // shows that rights held through a group count.
        storage::AccountRepository(*db).SetRights(
            {storage::RightsSubject::Group, "ADMIN", "INVI01", ",Y,N,YYYYYYYYYYYY,YYYYYYY,YYYYYYY", ""});
    }
    // Both bounds are inclusive, and an array without elements gives an empty list. The order is
    // kept, so a position in the list is also the index in an array that starts at 0.
    const auto ids = [](const Variant& programs) {
        std::vector<std::string> list;
        for (int i = programs.LowBound(1); i <= programs.HighBound(1); ++i)
            list.push_back(programs.At(i).At(0).AsString());
        return list;
    };
    const auto has = [](const std::vector<std::string>& list, const char* id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    ASSERT_EQ(Login("USER01", "DEMO01", kUserPassword), 0);
    const Variant programs = CallMethod(m_host, "Programs");
    const std::vector<std::string> staff = ids(programs);
    EXPECT_TRUE(std::is_sorted(staff.begin(), staff.end()));
    EXPECT_FALSE(has(staff, "INVI01"));
    ASSERT_TRUE(has(staff, "WOPI27"));
    const int wopi27 = int(std::find(staff.begin(), staff.end(), "WOPI27") - staff.begin());
    EXPECT_EQ(plat::ToUtf8(programs.At(wopi27).At(1).AsString(), 936), "设置工单系统参数");
    EXPECT_EQ(programs.At(wopi27).At(2).AsString(), "Set Work-Order System Parameters");

    // m_host is already logged in as USER01, so the administrator needs an object of their own.
    Variant admin = plat::CreateOleObject("APPSV08S.HostServices");
    Variant ticket;
    ASSERT_EQ(CallMethod(admin, "Login", {"ADMIN", "DEMO01", kAdminPassword, Variant::Ref(ticket)}).AsInt(), 0);
    const std::vector<std::string> administrators = ids(CallMethod(admin, "Programs"));
    EXPECT_TRUE(has(administrators, "INVI01"));
    // INVI01 is the one program the two menus differ by; a larger difference would mean that
    // USER01 lost something else.
    EXPECT_EQ(administrators.size(), staff.size() + 1);
}

TEST_F(HostServicesTest, ProgramRowSettingsAndLookups)
{
    ASSERT_EQ(Login("USER01", "DEMO01", kUserPassword), 0);
    Variant database("DEMO01DB");
    Variant keys = Variant::ArrayOf({"WOPI27", "DEMO01DB"});
    Variant row;
    ASSERT_TRUE(CallMethod(m_host, "CheckValue", {"ADMMB", "06", Variant::Ref(database), Variant::Ref(keys), Variant::Ref(row)})
                    .AsBoolean());
    ASSERT_TRUE(row.IsArray());
    // The highest index is 9, so a row that starts at 0 has ten elements, and At(9) below is the
    // last.
    EXPECT_EQ(row.HighBound(1), 9);
    EXPECT_EQ(row.At(7).AsString(), "N");
    EXPECT_EQ(row.At(9).AsString(), "Set Work-Order System Parameters");
    // The same table and keys with "07" in place of "06" give False, not an exception.
    Variant other;
    EXPECT_FALSE(CallMethod(m_host, "CheckValue", {"ADMMB", "07", Variant::Ref(database), Variant::Ref(keys), Variant::Ref(other)})
                     .AsBoolean());

    const Variant settings = CallMethod(m_host, "GetSysInfo", {"DEMO01"});
    ASSERT_EQ(settings.DimCount(), 2);
    // The two checks read one entry: the second index picks the setting, the first moves from its
    // name to its value.
    EXPECT_EQ(settings.At(0, 0).AsString(), "SYS001");
    EXPECT_EQ(settings.At(1, 0).AsString(), "1");
    // USER01 belongs to DEMO03 as well, but this object logged in to DEMO01, and the login's
    // company is what counts.
    EXPECT_THROW(CallMethod(m_host, "GetSysInfo", {"DEMO03"}), plat::EOleError);

    // Three outcomes are told apart: an array for a known lookup, an exception for the table
    // USERS, and an empty Variant for an unknown number on a permitted table.
    const Variant lookup = CallMethod(m_host, "LookupRows", {"INVMB", "63", "", 5});
    ASSERT_TRUE(lookup.IsArray());
    EXPECT_GT(plat::ListCount(lookup.At(3)), 0);
    EXPECT_THROW(CallMethod(m_host, "LookupRows", {"USERS", "1", "", 5}), plat::EOleError);
    EXPECT_TRUE(CallMethod(m_host, "LookupRows", {"INVMB", "99", "", 5}).IsEmpty());
}

TEST_F(HostServicesTest, TheProgramTitleQueryAcceptsOnlyItsOwnShape)
{
    ASSERT_EQ(Login("USER01", "DEMO01", kUserPassword), 0);
    const Variant title = Title("SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='WOPI27'");
    ASSERT_TRUE(title.IsArray());
    EXPECT_EQ(title.At(0).At(1).AsString(), "Set Work-Order System Parameters");
    // The doubled quote is an escaped one, so the statement has the accepted shape and asks for
    // O'X. No such program exists, which gives an empty result and not a refusal.
    EXPECT_TRUE(Title("SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='O''X'").IsEmpty());

    // Departures from the accepted text: an added condition, a second statement, an unclosed
    // literal, a value without quotes, lower-case keywords, another table, a UNION and no text at
    // all. The lower-case one shows that the comparison is exact even where SQL itself would not
    // care.
    const char* refused[] = {
        "SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='WOPI27' OR '1'='1'",
        "SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='WOPI27'; DELETE FROM USERS",
        "SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='WOPI27",
        "SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001=WOPI27",
        "select MB002,MB011,MB012,MB013 from ADMMB where MB001='WOPI27'",
        "SELECT PASSWORD_HASH,MB011,MB012,MB013 FROM USERS WHERE MB001='WOPI27'",
        "SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='' UNION SELECT USER_ID,PASSWORD_HASH,NAME,NAME FROM USERS --'",
        "",
    };
    for (const char* statement : refused)
        EXPECT_THROW(Title(statement), plat::EOleError) << statement;
    // The statement is the accepted one; it is refused because DEMO03DB is not the database of the
    // company logged in to.
    EXPECT_THROW(Title("SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='WOPI27'", "DEMO03DB"), plat::EOleError);
}

} // namespace
} // namespace appsv::testing
