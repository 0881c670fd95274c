/*
 * Checks that a ticket issued by one daemon is honoured by the other, and that logging out or
 * disabling the user ends it on both. A test obtains a ticket, presents it while opening a
 * connection, then calls Connect on the server object to see whether a program gets in. A dead
 * ticket shows itself in two ways: presenting it afresh throws, while a connection that was opened
 * earlier gets a refusing login code. The bool parameter picks the storage backend, so each test
 * runs once for either value.
 */
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/ServerClient.h"

#include "appserver/server/LoginCodes.h"
#include "platform/automation/OleCall.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

namespace appsv::testing {
namespace {

using plat::CallMethod;
using plat::Variant;

// Two daemons on one database, as behind a load balancer.
class SharedTicketTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        m_backend = std::make_unique<BackendInstallation>(GetParam());
        // GTEST_SKIP returns from SetUp at once: the daemons are not created, and the test body,
        // which dereferences them, does not run.
        if (!m_backend->Ready())
            GTEST_SKIP() << m_backend->Reason();
        m_first = std::make_unique<Daemon>();
        m_second = std::make_unique<Daemon>();
    }

    // A connection to the daemon on `port` that presents the ticket.
    static std::unique_ptr<plat::TSocketConnection> Present(int port, const std::string& ticket,
                                                            const char* server = "APPSV08S.Class1")
    {
        // All settings precede Open because the ticket is judged during this call; the tests
        // expect a revoked one to throw out of here. An empty ticket is what a first login through
        // HostServices starts with.
        auto connection = std::make_unique<plat::TSocketConnection>(nullptr);
        connection->SetAddress("127.0.0.1");
        connection->SetPort(port);
        connection->SetServerName(server);
        connection->SetTicket(ticket);
        connection->Open();
        return connection;
    }

    static int Connect(plat::TSocketConnection& connection, const std::string& user)
    {
        // The array is passed by reference, so it needs a named variable that outlives the call.
        Variant login = LoginArray(user);
        return CallMethod(connection.AppServer(), "Connect", {Variant::Ref(login)}).AsInt();
    }

    // Members are destroyed in reverse order, so both daemons go before the backend.
    std::unique_ptr<BackendInstallation> m_backend;
    std::unique_ptr<Daemon> m_first;
    std::unique_ptr<Daemon> m_second;
};

TEST_P(SharedTicketTest, ATicketOfOneDaemonIsAcceptedByTheOtherUntilLogout)
{
    // The shell's login on the first daemon, kept open to log out later.
    auto host = Present(m_first->Port(), "", "APPSV08S.HostServices");
    Variant ticket;
    // The return value is the login code; the ticket itself comes back through the last argument.
    ASSERT_EQ(CallMethod(host->AppServer(), "Login", {"ADMIN", "DEMO01", kAdminPassword, Variant::Ref(ticket)}).AsInt(),
              LoginAccepted);

    // Opening a dataset after Connect shows that the second daemon serves data for the ticket,
    // beyond merely accepting the login.
    auto program = Present(m_second->Port(), ticket.AsString());
    ASSERT_EQ(Connect(*program, "ADMIN"), LoginAccepted);
    plat::TClientDataSet data(nullptr);
    data.SetRemoteServer(program.get());
    data.SetProviderName("pvdMain");
    data.Open();
    EXPECT_EQ(data.RecordCount(), 1);
    data.Close();

    // A connection that presented it before the logout cannot log a program in after it.
    auto early = Present(m_first->Port(), ticket.AsString());
    CallMethod(host->AppServer(), "Logout");
    for (const Daemon* daemon : {m_first.get(), m_second.get()})
        EXPECT_THROW(Present(daemon->Port(), ticket.AsString()), plat::EDatabaseError) << daemon->Port();
    // This connection was already open at the logout, so the refusal can only appear here: Connect
    // checks the ticket again.
    EXPECT_EQ(Connect(*early, "ADMIN"), LoginNotAuthenticated);
    EXPECT_THROW(CallMethod(host->AppServer(), "GetSysInfo", {"DEMO01"}), plat::EOleError); // logged out
}

TEST_P(SharedTicketTest, DisablingAUserRevokesHisTicketsOnBothDaemons)
{
    const std::string ticket = HostLogin(m_second->Port(), "USER01", "DEMO01", kUserPassword);
    ASSERT_FALSE(ticket.empty());
    const std::string other = HostLogin(m_first->Port(), "USER02", "DEMO01", kUserPassword);
    auto early = Present(m_first->Port(), ticket);

    std::string output;
    // The user is disabled by the command line tool, through neither daemon, yet both must refuse
    // the ticket from then on.
    ASSERT_EQ(RunTool("pivotra", {"user", "disable", "USER01"}, &output), 0) << output;
    for (const Daemon* daemon : {m_first.get(), m_second.get()}) {
        EXPECT_THROW(Present(daemon->Port(), ticket), plat::EDatabaseError) << daemon->Port();
        auto still = Present(daemon->Port(), other); // another user's ticket keeps working
        EXPECT_EQ(Connect(*still, "USER02"), LoginAccepted);
    }
    EXPECT_EQ(Connect(*early, "USER01"), LoginNotAuthenticated);
    EXPECT_EQ(HostLogin(m_first->Port(), "USER01", "DEMO01", kUserPassword), "");
}

// The generator names the runs, so a failure is reported with SQLite for false and PostgreSQL for
// true.
INSTANTIATE_TEST_SUITE_P(Storage, SharedTicketTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PostgreSQL" : "SQLite"; });

} // namespace
} // namespace appsv::testing
