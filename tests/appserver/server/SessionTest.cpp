/*
 * Tests a server session through its automation members: which login arrays are refused and with
 * which code, what can be called before and after Connect, and what session data a login brings. A
 * server object starts without a session, gains one through a single accepted Connect and keeps
 * it. Further tests cover the record rights worked out from a power string, the error for an
 * unreachable database, and the settings a socket connection refuses. Most work in process, on a
 * fresh demo installation.
 */
#include "tests/appserver/server/DemoInstallation.h"

#include "appserver/server/LoginCodes.h"
#include "appserver/server/RecordRights.h"
#include "environment/TessaronU.h"
#include "platform/automation/OleCall.h"
#include "platform/automation/OleClassRegistry.h"
#include "platform/automation/RpcSettings.h"
#include "platform/core/Exception.h"
#include "platform/core/IniFile.h"
#include "platform/db/DataPacket.h"
#include "platform/db/ProviderHost.h"
#include "platform/db/SocketConnection.h"

#include <gtest/gtest.h>

namespace appsv::testing {
namespace {

using plat::CallMethod;
using plat::Variant;

class SessionTest : public ::testing::Test {
protected:
    Variant NewServer(const char* progId = "APPSV08S.Class1") { return plat::CreateOleObject(progId); }
    // The login is taken by value because Connect receives it by reference; the callee then works
    // on this copy, and the constant case tables can be passed in.
    int Connect(Variant& server, Variant login) { return CallMethod(server, "Connect", {Variant::Ref(login)}).AsInt(); }

    DemoInstallation m_install;
};

TEST_F(SessionTest, LoginRefusalsHaveTheirCodes)
{
    struct Case {
        const char* What;
        Variant Login;
        int Code;
    };
    // A well-formed login has six elements: a text, the user, the company, the database and two
    // flags. The malformed rows break one thing at a time: no array, the last flag missing, a
    // number for the user. The later rows are well formed and fail on a single value.
    const Case cases[] = {
        {"accepted", LoginArray("USER01"), LoginAccepted},
        {"not an array", Variant("USER01"), LoginMalformed},
        {"five elements", Variant::ArrayOf({"WOPI27", "USER01", "DEMO01", "DEMO01DB", true}), LoginMalformed},
        {"user not text", Variant::ArrayOf({"WOPI27", 5, "DEMO01", "DEMO01DB", true, false}), LoginMalformed},
        {"unknown user", LoginArray("NOBODY"), LoginUnknownUser},
        {"unknown company", LoginArray("USER01", "NOCO", "NOCODB"), LoginNotInCompany},
        {"another company's database", LoginArray("USER01", "DEMO01", "DEMO02DB"), LoginUnknownDatabase},
        {"unknown program", LoginArray("USER01", "DEMO01", "DEMO01DB", "NOPROG"), LoginUnknownProgram},
        {"hostile text", LoginArray("x' OR '1'='1"), LoginUnknownUser},
    };
    for (const Case& c : cases) {
        // A new object for each case, since one that has accepted a login refuses a second
        // Connect.
        Variant server = NewServer();
        EXPECT_EQ(Connect(server, c.Login), c.Code) << c.What;
    }
}

TEST_F(SessionTest, MembersBeforeConnectAreRefusedButSvrDataIsEmpty)
{
    Variant server = NewServer();
    for (const char* member : {"WhatIs", "AS_GetProviderNames"}) {
        std::vector<Variant> args;
        // WhatIs gets its argument, so that the refusal comes from the missing session and not
        // from a wrong argument count.
        if (std::string(member) == "WhatIs")
            args.push_back(Variant("SQLTYPE"));
        EXPECT_THROW(CallMethod(server, member, args), plat::EOleError) << member;
    }
    EXPECT_THROW(CallMethod(server, "AS_GetRecords", {"pvdMain", -1, Variant(), 0, "", Variant(), Variant()}),
                 plat::EOleError);
    EXPECT_EQ(CallMethod(server, "SvrData").AsString(), "");
    // A refused login must leave the object as it was: SvrData still empty, the other members
    // still closed.
    EXPECT_EQ(Connect(server, LoginArray("NOBODY")), LoginUnknownUser);
    EXPECT_EQ(CallMethod(server, "SvrData").AsString(), "");
    EXPECT_THROW(CallMethod(server, "WhatIs", {"SQLTYPE"}), plat::EOleError);
}

TEST_F(SessionTest, SecondConnectIsRefused)
{
    Variant server = NewServer();
    ASSERT_EQ(Connect(server, LoginArray("USER01")), LoginAccepted);
    EXPECT_THROW(Connect(server, LoginArray("ADMIN")), plat::EOleError);
    // The refused ADMIN login must not have replaced the first user's session data.
    EXPECT_NE(CallMethod(server, "SvrData").AsString().find("USER_GROUP=STAFF"), std::string::npos);
}

TEST_F(SessionTest, SessionDataComesFromTheRightsTables)
{
    Variant server = NewServer();
    ASSERT_EQ(Connect(server, LoginArray("USER02")), LoginAccepted);
    const std::string data = CallMethod(server, "SvrData").AsString();
    // Compared as a whole, so the order of the lines, the CRLF after each and the empty EX_POWER
    // line are all fixed. GROUP_LIST has the quoted form that RecordRights takes as its group
    // list.
    EXPECT_EQ(data, "USER_GROUP=STAFF\r\nEX_POWER=\r\nGROUP_LIST='STAFF','PROD'\r\n"
                    "POWER_DATA=,Y,Y,NYYYYYYRNNNN,NYYYYNN,NNNNNNN\r\n");
    EXPECT_EQ(CallMethod(server, "WhatIs", {"SQLTYPE"}).AsInt(), 1);
    EXPECT_THROW(CallMethod(server, "WhatIs", {"VERSION"}), plat::EOleError);
}

TEST_F(SessionTest, LookupServerFollowsTheSameLoginRules)
{
    Variant lookup = NewServer("PickListS.Class1");
    EXPECT_THROW(CallMethod(lookup, "LookupRows", {"COPMA", "61", "", 10}), plat::EOleError);
    ASSERT_EQ(Connect(lookup, LoginArray("USER01")), LoginAccepted);
    const Variant answer = CallMethod(lookup, "LookupRows", {"COPMA", "61", "", 10});
    ASSERT_TRUE(answer.IsArray());
    EXPECT_GT(plat::ListCount(answer.At(3)), 0);
    // A session alone is not enough: a table outside what the lookup offers is still refused.
    EXPECT_THROW(CallMethod(lookup, "LookupRows", {"USERS", "61", "", 10}), plat::EOleError);
}

TEST(RecordRightsTest, ModifyRightFollowsTheRecordOwner)
{
    struct Case {
        const char* Power;
        const char* Creator;
        const char* Group;
        bool May;
    };
    const char* list = "'STAFF','PROD'";
    // Counting the comma-separated fields from 0, the second letter of fields 3, 4 and 5 gives the
    // right to modify own, group and other users' records. With N in field 2, field 3 decides
    // alone: row one may modify a stranger's record, and row two may not modify even its own,
    // despite Y in fields 4 and 5. Groups are matched with their quotes, so PRO does not match
    // 'PROD'.
    const Case cases[] = {
        {",Y,N,YYYYYYYYYYYY,NNNNNNN,NNNNNNN", "OTHER", "NONE", true}, // no 31: own-record right
        {",Y,N,NNNNNNNNNNNN,YYYYYYY,YYYYYYY", "ME", "STAFF", false},
        {",Y,Y,NYNNNNNNNNNN,NNNNNNN,NNNNNNN", "ME", "X", true}, // own record
        {",Y,Y,NYNNNNNNNNNN,NNNNNNN,NNNNNNN", "", "X", true}, // no creator counts as own
        {",Y,Y,NNNNNNNNNNNN,NYNNNNN,NNNNNNN", "OTHER", "PROD", true}, // group record, 47
        {",Y,Y,NNNNNNNNNNNN,NYNNNNN,NNNNNNN", "OTHER", "PRO", false}, // only inside a longer name
        {",Y,Y,NYNNNNNNNNNN,NYNNNNN,NNNNNNN", "OTHER", "ELSE", false}, // other users' record, 54
        {",Y,Y,NNNNNNNNNNNN,NNNNNNN,NYNNNNN", "OTHER", "ELSE", true},
        {",Y,y,NNNNNNNNNNNN,NNNNNNN,NYNNNNN", "OTHER", "ELSE", true}, // "y" counts in field 2
        {",Y,Y,NyNNNNNNNNNN,NNNNNNN,NNNNNNN", "ME", "X", false}, // lower case in field 3 does not
        {"", "ME", "X", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordRights(c.Power).MayModify(c.Creator, c.Group, "ME", list), c.May) << c.Power << " " << c.Creator;
}

} // namespace
} // namespace appsv::testing

namespace appsv::testing {
namespace {

TEST(UnreachableDatabaseTest, TheErrorNamesTheServerButNotThePassword)
{
    DemoInstallation install;
    plat::TIniFile ini(install.ServerPath() + "PivotraS.ini");
    ini.WriteString("DBE Setting", "MainDBType", "POSTGRESQL");
    // The test counts on nothing listening on port 1 of the local machine, so the connection
    // fails.
    ini.WriteString("DBE Setting", "MainServerName", "127.0.0.1:1");
    ini.WriteString("DBE Setting", "MainDBName", "kestor");
    ini.WriteString("DBE Setting", "MainUserName", "appsv");
    ini.WriteString("DBE Setting", "XXXXXX", qvx::EncodeSQLSa("hunter2-secret"));
    ini.UpdateFile();

    Variant server = plat::CreateOleObject("APPSV08S.Class1");
    Variant login = LoginArray("ADMIN");
    try {
        CallMethod(server, "Connect", {Variant::Ref(login)});
        // ADD_FAILURE records the failure without throwing, so the handler below sees nothing but
        // the server's own exception. EXPECT_THROW would not give access to the message text.
        ADD_FAILURE() << "Connect reached a database that is not there";
    } catch (const plat::Exception& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("127.0.0.1:1"), std::string::npos) << message;
        EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;
    }
    // The daemon started on the same settings must give up with exit code 2 instead of running
    // without its database.
    EXPECT_EQ(RunTool("appsv08s", {"--port", "0"}), 2);
}

TEST(SocketConnectionTest, RefusesWhatItCannotDoWithAClearError)
{
    plat::TSocketConnection connection(nullptr);
    connection.SetName("MIDAS");
    connection.SetAddress("127.0.0.1");
    connection.SetPort(1);
    connection.SetServerName("APPSV08S.Class1");
    // Bounds the wait to two seconds in case the connection attempt is neither accepted nor
    // refused.
    connection.SetConnectTimeout(2000);
    EXPECT_THROW(connection.Open(), plat::ERpcError);
    EXPECT_FALSE(connection.Connected());
    // Port 70000 does not fit the 16 bits of a TCP port, and it is refused when set, not at Open.
    EXPECT_THROW(connection.SetPort(70000), plat::EDatabaseError);
    EXPECT_THROW(connection.SetCallTimeout(0), plat::EDatabaseError);

    // The unsupported options are tried one at a time and taken back afterwards, so that each
    // refusal has a single cause. The type differs from the failed connection above:
    // EDatabaseError for a setting, ERpcError for the network.
    connection.SetSupportCallbacks(true);
    EXPECT_THROW(connection.Open(), plat::EDatabaseError);
    connection.SetSupportCallbacks(false);
    {
        // The inner block ends the broker's life while the connection still refers to it; the
        // connection must then drop its pointer.
        plat::TSimpleObjectBroker broker(nullptr);
        connection.SetObjectBroker(&broker);
        EXPECT_THROW(connection.Open(), plat::EDatabaseError);
    }
    EXPECT_EQ(connection.ObjectBroker(), nullptr); // told when the broker went
    connection.SetServerName("");
    EXPECT_THROW(connection.Open(), plat::EDatabaseError);

    // An in-process object needs no socket and no address.
    connection.SetServerObject(std::make_shared<plat::TProviderHost>());
    // Port 1 is still set and the server name still empty, yet Open succeeds, so neither is used
    // once an object is given.
    EXPECT_NO_THROW(connection.Open());
    EXPECT_TRUE(connection.Connected());
    connection.Close();
    EXPECT_FALSE(connection.Connected());
}

} // namespace
} // namespace appsv::testing
