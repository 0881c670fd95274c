/*
 * Sends real host logins over TCP to a daemon and checks how failed attempts slow down and lock
 * out later ones. The fixture writes short throttle settings, starts the daemon and routes its
 * logins through one helper that also demands a uniform refusal code. Failures count against both
 * the user and the peer, and these logins share one loopback peer, so the order of logins and
 * pauses within a test matters. The last test instead compares the stored decoy hash across daemon
 * starts.
 */
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/ServerClient.h"

#include "appserver/server/InstalledServer.h"
#include "appserver/server/LoginCodes.h"
#include "appserver/storage/AccountRepository.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <latch>
#include <thread>
#include <vector>

namespace appsv::testing {
namespace {

using namespace std::chrono_literals;

// Back-off after two failures, a constant short wait, lock-out at four.
constexpr auto kWait = 400ms;

class LoginDefenceTest : public ::testing::Test {
protected:
    LoginDefenceTest()
    {
        // These settings are written before the daemon starts, so its first login already runs
        // under them. The first wait equals the cap, so it stays at 400 ms instead of doubling,
        // and one fixed pause is enough after any number of failures.
        m_install.SetServerSetting("Login", "FreeAttempts", "2");
        m_install.SetServerSetting("Login", "BackOffMs", std::to_string(kWait.count()));
        m_install.SetServerSetting("Login", "MaxBackOffMs", std::to_string(kWait.count()));
        m_install.SetServerSetting("Login", "LockAfter", "4");
        m_daemon = std::make_unique<Daemon>();
    }

    // The code of a host login; a refusal must look like every other one.
    int Login(const std::string& user, const std::string& password)
    {
        int code = -1;
        const std::string ticket = HostLogin(m_daemon->Port(), user, "DEMO01", password, &code);
        EXPECT_EQ(ticket.empty(), code != LoginAccepted) << user;
        EXPECT_TRUE(code == LoginAccepted || code == LoginUnknownUser) << user << " answered " << code;
        return code;
    }

    static void WaitOut() { std::this_thread::sleep_for(kWait + 100ms); }

    DemoInstallation m_install;
    // Declared after the installation and so destroyed before it: the daemon goes down first, then
    // what it runs on.
    std::unique_ptr<Daemon> m_daemon;
};

TEST_F(LoginDefenceTest, AfterRepeatedFailuresEvenTheRightPasswordWaitsItsTurn)
{
    // The second failure uses up the free attempts and starts the wait, so the third try is
    // refused although its password is right.
    EXPECT_EQ(Login("ADMIN", "guess 1"), LoginUnknownUser);
    EXPECT_EQ(Login("ADMIN", "guess 2"), LoginUnknownUser);
    // Held back: refused unchecked, the same answer as a wrong password.
    EXPECT_EQ(Login("ADMIN", kAdminPassword), LoginUnknownUser);
    WaitOut();
    EXPECT_EQ(Login("ADMIN", kAdminPassword), LoginAccepted);
    // The success forgot the user's failures.
    EXPECT_EQ(Login("ADMIN", kAdminPassword), LoginAccepted);
}

TEST_F(LoginDefenceTest, OnePeerGuessingManyUsersIsSlowedAsOne)
{
    // USER01 and NOBODY fail once each, too few to hold either of them, but the peer now has two
    // failures. USER02 has none of its own, so its refusal can only come from the peer's count.
    EXPECT_EQ(Login("USER01", "guess"), LoginUnknownUser);
    EXPECT_EQ(Login("NOBODY", "guess"), LoginUnknownUser);
    EXPECT_EQ(Login("USER02", kUserPassword), LoginUnknownUser);
    WaitOut();
    EXPECT_EQ(Login("USER02", kUserPassword), LoginAccepted);
}

TEST_F(LoginDefenceTest, UsersBehindOneAddressLogInAtTheSameMoment)
{
    // More users than free attempts, all from one address, all at once: none
    // failed, so none is held back.
    for (int round = 0; round < 3; ++round) {
        std::latch start(3);
        std::vector<std::thread> users;
        std::vector<int> codes(3, -1);
        const std::vector<std::pair<std::string, std::string>> logins{
            {"ADMIN", kAdminPassword}, {"USER01", kUserPassword}, {"USER02", kUserPassword}};
        // The index is captured by copy because the loop changes it. The rest is captured by
        // reference and outlives the threads, which are joined before the round ends; each writes
        // its own element of codes, so no lock is needed.
        for (std::size_t i = 0; i < logins.size(); ++i)
            users.emplace_back([&, i] {
                start.arrive_and_wait();
                codes[i] = Login(logins[i].first, logins[i].second);
            });
        for (std::thread& user : users)
            user.join();
        for (std::size_t i = 0; i < logins.size(); ++i)
            EXPECT_EQ(codes[i], LoginAccepted) << logins[i].first << " in round " << round;
    }
}

TEST_F(LoginDefenceTest, ALockOutHoldsUntilTheAdministratorLiftsIt)
{
    // The pause lets the next guess be checked and counted instead of held back, so the fourth
    // failure reaches LockAfter.
    for (const char* guess : {"guess 1", "guess 2", "guess 3", "guess 4"}) {
        EXPECT_EQ(Login("USER01", guess), LoginUnknownUser);
        WaitOut();
    }
    EXPECT_EQ(Login("USER01", kUserPassword), LoginUnknownUser);
    WaitOut();
    // Refused again after a full wait, so time does not lift the lock as it lifts a back-off.
    // USER02 follows without a pause, so this refusal must not start a new wait for the peer.
    EXPECT_EQ(Login("USER01", kUserPassword), LoginUnknownUser);
    // Another user on the same peer is only slowed, not locked.
    EXPECT_EQ(Login("USER02", kUserPassword), LoginAccepted);

    std::string output;
    // The unlock runs beside the live daemon, and the next login must already see it without a
    // restart.
    EXPECT_EQ(RunTool("pivotra", {"user", "unlock", "USER01"}, &output), 0) << output;
    EXPECT_NE(output.find("USER01 unlocked"), std::string::npos) << output;
    EXPECT_EQ(Login("USER01", kUserPassword), LoginAccepted);
    EXPECT_NE(RunTool("pivotra", {"user", "unlock", "NOBODY"}, &output), 0);

    m_daemon->Stop(SIGTERM);
    const std::string log = m_install.DaemonLogText();
    EXPECT_NE(log.find("locked out after 4 failed logins"), std::string::npos) << log;
    EXPECT_NE(log.find("Locked-out login refused unchecked"), std::string::npos) << log;
    EXPECT_EQ(log.find(kUserPassword), std::string::npos) << log;
}

TEST_F(LoginDefenceTest, UnknownUsersAreThrottledLikeKnownOnes)
{
    // Whether a name exists must not show in how its refusals go.
    for (const char* user : {"NOBODY", "USER01"}) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Login(user, "guess"), LoginUnknownUser) << user;
            WaitOut();
        }
        EXPECT_EQ(Login(user, kUserPassword), LoginUnknownUser) << user;
        WaitOut();
    }
    m_daemon->Stop(SIGTERM);
    const std::string log = m_install.DaemonLogText();
    std::size_t lockOuts = 0;
    for (std::size_t at = 0; (at = log.find("locked out after 4 failed logins", at)) != std::string::npos; ++at)
        ++lockOuts;
    EXPECT_EQ(lockOuts, 2u) << log;
}

// The cost part of an Argon2id hash text ("$argon2id$v=19$m=...,t=...,p=1$").
std::string CostOf(const std::string& hash)
{
    // For "$argon2id$v=19$m=1024,t=2,p=1$salt" the result is "$m=1024,t=2,p=1". The end is
    // searched from one further on, since start itself is a '$'. Without "$m=" in the text, substr
    // throws std::out_of_range.
    const auto start = hash.find("$m=");
    return hash.substr(start, hash.find('$', start + 1) - start);
}

TEST(DecoyHash, IsMadeAtInstallAtTheUsersCostAndNeverAgain)
{
    DemoInstallation install;
    auto db = storage::Connection::Open(ReadInstalledServer().Database);
    storage::AccountRepository accounts(*db);
    const std::string installed = accounts.DecoyHash();
    ASSERT_TRUE(installed.starts_with("$argon2id$")) << installed;
    // Argon2's running time follows these parameters, so the decoy must match a real user's hash
    // in exactly this part.
    EXPECT_EQ(CostOf(installed), CostOf(accounts.FindCredentials("ADMIN")->PasswordHash));

    for (int run = 0; run < 2; ++run) {
        Daemon daemon;
        EXPECT_EQ(HostLogin(daemon.Port(), "NOBODY", "DEMO01", "guess"), "");
    }
    EXPECT_EQ(accounts.DecoyHash(), installed);

    // A database from before decoys were stored gets one, once.
    db->Execute("DELETE FROM AUTH_SETTING");
    // The first run finds no decoy and stores one; the second must keep it. The value is read
    // between the two, so a hash made anew at the second start would show as a difference.
    std::string made;
    for (int run = 0; run < 2; ++run) {
        Daemon daemon;
        EXPECT_EQ(HostLogin(daemon.Port(), "NOBODY", "DEMO01", "guess"), "");
        daemon.Stop(SIGTERM);
        if (run == 0)
            made = accounts.DecoyHash();
    }
    EXPECT_TRUE(made.starts_with("$argon2id$")) << made;
    EXPECT_NE(made, installed);
    EXPECT_EQ(accounts.DecoyHash(), made);
    const std::string log = install.DaemonLogText();
    // Equal first and last positions mean one occurrence or none; the next check rules out none.
    EXPECT_EQ(log.find("No decoy password hash"), log.rfind("No decoy password hash")) << log;
    EXPECT_NE(log.find("No decoy password hash"), std::string::npos) << log;
}

} // namespace
} // namespace appsv::testing
