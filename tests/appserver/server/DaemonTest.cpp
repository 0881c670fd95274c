/*
 * Drives a real daemon process over TCP and checks how it copes with refused logins, malformed
 * frames, fifty clients at once, a SIGKILL during writes and a SIGTERM with a client connected.
 * The fixture gives each test a fresh demo installation and a daemon on its own port, which the
 * clients reach through m_daemon->Port(). What outlives the process is on disk: one test reads the
 * log files after stopping the daemon, another starts a second daemon on the same installation and
 * compares the stored record.
 */
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/RawSocket.h"
#include "tests/appserver/server/ServerClient.h"

#include "appserver/server/LoginCodes.h"
#include "platform/automation/OleCall.h"
#include "platform/automation/RpcSettings.h"
#include "platform/core/Exception.h"
#include "platform/db/Field.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <mutex>
#include <sstream>
#include <thread>

namespace appsv::testing {
namespace {

using plat::CallMethod;
using plat::Variant;

class DaemonTest : public ::testing::Test {
protected:
    // A full round trip: the daemon still serves.
    void ExpectServing()
    {
        ServerClient client(m_daemon->Port(), "ADMIN");
        ASSERT_EQ(client.Connect(), 0);
        client.Main().Open();
        EXPECT_EQ(client.Main().RecordCount(), 1);
    }

    // Declared before the daemon because its constructor sets QVX_MACHINE_STORE, which the child
    // inherits when it is forked. Destruction runs in reverse, so the daemon has exited before its
    // folder is deleted.
    DemoInstallation m_install;
    std::unique_ptr<Daemon> m_daemon = std::make_unique<Daemon>();
};

TEST_F(DaemonTest, AProgramLoginOverTcpNeedsTheTicketOfTheSameUser)
{
    // Without a ticket the connection still opens; the refusal comes later, as the return code of
    // Connect.
    plat::TSocketConnection bare(nullptr);
    bare.SetAddress("127.0.0.1");
    bare.SetPort(m_daemon->Port());
    bare.SetServerName("APPSV08S.Class1");
    bare.Open();
    Variant login = LoginArray("ADMIN");
    EXPECT_EQ(CallMethod(bare.AppServer(), "Connect", {Variant::Ref(login)}).AsInt(), LoginNotAuthenticated);

    plat::TSocketConnection borrowed(nullptr);
    borrowed.SetAddress("127.0.0.1");
    borrowed.SetPort(m_daemon->Port());
    borrowed.SetServerName("APPSV08S.Class1");
    // A genuine ticket, but issued to USER01 while the login array names ADMIN, so it counts no
    // more than having none.
    borrowed.SetTicket(HostLogin(m_daemon->Port(), "USER01", "DEMO01", kUserPassword));
    borrowed.Open();
    EXPECT_EQ(CallMethod(borrowed.AppServer(), "Connect", {Variant::Ref(login)}).AsInt(), LoginNotAuthenticated);

    plat::TSocketConnection forged(nullptr);
    forged.SetAddress("127.0.0.1");
    forged.SetPort(m_daemon->Port());
    forged.SetServerName("APPSV08S.Class1");
    // As long as a real ticket (64 characters) but never issued. Here Open itself throws, before a
    // login is attempted.
    forged.SetTicket(std::string(64, 'a'));
    EXPECT_THROW(forged.Open(), plat::EDatabaseError);
    EXPECT_FALSE(forged.Connected());

    int code = -1;
    EXPECT_EQ(HostLogin(m_daemon->Port(), "ADMIN", "DEMO01", "not-the-password", &code), "");
    EXPECT_EQ(code, LoginUnknownUser);

    // The daemon's log names the refusals, never a password or a ticket.
    m_daemon->Stop(SIGTERM);
    // Stop has waited for the process to exit, so no further lines can arrive and the checks for
    // absent text cover the finished log.
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(m_install.ServerPath() + "Log")) {
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        log += text.str();
    }
    EXPECT_NE(log.find("Host login refused (code 2"), std::string::npos) << log;
    EXPECT_NE(log.find("Login refused (code 7"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown, expired or revoked login ticket"), std::string::npos) << log;
    EXPECT_EQ(log.find("not-the-password"), std::string::npos) << log;
    EXPECT_EQ(log.find(kUserPassword), std::string::npos) << log;
    EXPECT_EQ(log.find(std::string(64, 'a')), std::string::npos) << log;
}

TEST_F(DaemonTest, HostileFramesAndAbruptDisconnectsLeaveItServing)
{
    {
        RawSocket oversized(m_daemon->Port());
        // The four bytes are a length prefix announcing 0xffffffff bytes of body. None follows, so
        // the answer must come from the prefix alone.
        oversized.Send(std::string("\xff\xff\xff\xff", 4));
        EXPECT_NE(oversized.ReadToEnd().find("ERpcError"), std::string::npos);
    }
    {
        RawSocket empty(m_daemon->Port());
        // A length of zero is a complete frame with nothing in it; the daemon has to answer it
        // instead of waiting for a body.
        empty.Send(std::string(4, '\0'));
        EXPECT_FALSE(empty.ReadToEnd().empty());
    }
    // These frames have a correct length but a bad body. The first holds a byte that MessagePack
    // leaves unassigned; the second announces five parameters and ends after one. Closing without
    // reading means the daemon may find nobody there when it answers.
    for (const std::string& body : {std::string("\xc1\xc1\xc1", 3), std::string("\x94\x00\x01\xa6Invoke\x95\x07", 12),
                                    std::string("\x94\x00\x01\xa6Invoke\x95\x01\xa3" "Zap\x00\x90\x90", 16)}) {
        RawSocket garbage(m_daemon->Port());
        garbage.Send(Frame(body));
        garbage.Close();
    }
    {
        RawSocket truncated(m_daemon->Port());
        // Announces 0x1000 = 4096 bytes, delivers seven, and hangs up at the end of the block.
        truncated.Send(std::string("\x00\x00\x10\x00partial", 11));
    }
    {
        RawSocket silent(m_daemon->Port());
    }
    ServerClient client(m_daemon->Port(), "ADMIN");
    EXPECT_THROW(CallMethod(client.Connection().AppServer(), "NoSuchMember"), plat::EOleError);
    EXPECT_THROW(CallMethod(client.Connection().AppServer(), "Connect", {1, 2}), plat::EOleError);
    EXPECT_THROW(CallMethod(client.Connection().AppServer(), "AS_GetRecords", {"pvdMain"}), plat::EOleError);
    ExpectServing();
}

TEST_F(DaemonTest, FiftyClientsAtOnce)
{
    constexpr int kClients = 50;
    std::vector<std::unique_ptr<ServerClient>> clients;
    // The logins run one after another on the test's own thread, where a failing ASSERT ends the
    // test; inside a thread's lambda it would leave only the lambda.
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<ServerClient>(m_daemon->Port(), i % 2 ? "USER01" : "USER02"));
        ASSERT_EQ(clients.back()->Connect(), 0);
    }
    std::atomic<int> served{0};
    std::vector<std::thread> threads;
    for (auto& client : clients)
        threads.emplace_back([&served, &client] {
            // An exception that escapes a std::thread terminates the whole test program, so it is
            // turned into a failure here.
            try {
                client->Main().Open();
                served += client->Main().RecordCount() == 1 ? 1 : 0;
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(served, kClients);
}

TEST_F(DaemonTest, KilledInTheMiddleOfAppliesItLosesNoCommittedChangeAndLeavesNoPartialOne)
{
    std::mutex mutex;
    std::condition_variable progress;
    // Zero or more while the writer runs: the last FLAG whose Apply returned without errors. When
    // the writer ends it becomes -n - 1, so 25 turns into -26 and even 0 becomes negative; the
    // same formula decodes it.
    int acknowledged = 0;
    std::thread writer([&] {
        try {
            ServerClient client(m_daemon->Port(), "ADMIN");
            EXPECT_EQ(client.Connect(), 0);
            plat::TClientDataSet& cds = client.Main();
            cds.Open();
            for (;;) {
                // The three fields written below derive from this one number: 21 gives FLAG 21,
                // UDF01 "21" and MB001 "Y". A record stored in part would show as a mismatch
                // between them.
                const int flag = static_cast<int>(cds.FieldByName("FLAG")->AsFloat()) + 1;
                cds.Edit();
                cds.FieldByName("MODIFIER")->SetAsString("ADMIN");
                cds.FieldByName("FLAG")->SetAsFloat(flag);
                cds.FieldByName("UDF01")->SetAsString(std::to_string(flag));
                cds.FieldByName("MB001")->SetAsString(flag % 2 ? "Y" : "N");
                cds.Post();
                if (!client.Apply().empty())
                    break;
                std::lock_guard lock(mutex);
                acknowledged = flag;
                progress.notify_all();
            }
        } catch (const plat::EOleError&) {
            // the daemon went away in the middle of a call
        }
        std::lock_guard lock(mutex);
        acknowledged = -acknowledged - 1; // done
        progress.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        // The second condition keeps the test from waiting forever when the writer stops before
        // twenty changes.
        progress.wait(lock, [&] { return acknowledged >= 20 || acknowledged < 0; });
    }
    // The kill breaks the writer's next or current call, which ends its endless loop; without
    // that, join would never return.
    m_daemon->Stop(SIGKILL);
    writer.join();
    const int last = -acknowledged - 1;
    ASSERT_GE(last, 20);

    // The old Daemon object is destroyed in this assignment, but Stop already cleared its pid, so
    // it sends no second signal.
    m_daemon = std::make_unique<Daemon>();
    ServerClient reader(m_daemon->Port(), "ADMIN");
    ASSERT_EQ(reader.Connect(), 0);
    reader.Main().Open();
    const int stored = static_cast<int>(reader.Main().FieldByName("FLAG")->AsFloat());
    // The kill can fall between the commit and its acknowledgement. With 37 acknowledged, 37 or 38
    // may be stored; 36 would be a lost change.
    EXPECT_TRUE(stored == last || stored == last + 1) << stored << " after " << last;
    EXPECT_EQ(reader.Main().FieldByName("UDF01")->AsString(), std::to_string(stored));
    EXPECT_EQ(reader.Main().FieldByName("MB001")->AsString(), stored % 2 ? "Y" : "N");
}

TEST_F(DaemonTest, StopsCleanlyOnSigtermWithClientsConnected)
{
    ServerClient client(m_daemon->Port(), "ADMIN");
    ASSERT_EQ(client.Connect(), 0);
    // Zero means that the daemon handled the signal and exited by itself; death by the signal
    // would give -1.
    EXPECT_EQ(m_daemon->Stop(SIGTERM), 0);
    EXPECT_THROW(client.Main().Open(), plat::EOleError);
}

} // namespace
} // namespace appsv::testing
