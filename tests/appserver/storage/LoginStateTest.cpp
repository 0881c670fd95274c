/*
 * Exercises the login data kept in the database: tickets, failure counts and the decoy hash. State
 * is written through one connection and mostly read back through a second, so a value held only in
 * memory by a repository would fail the test. Times are plain numbers passed in by the caller, so
 * expiry is tested without waiting. Failure counts are read and stored inside a transaction which
 * the test opens and commits itself.
 */
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/LoginFailureRepository.h"
#include "appserver/storage/PasswordHash.h"
#include "appserver/storage/TicketRepository.h"
#include "tests/appserver/storage/StorageFixture.h"

#include <gtest/gtest.h>

using namespace appsv::storage;
using appsv::testing::StorageTest;

namespace {

class LoginStateTest : public StorageTest {
protected:
    void SetUpDatabase() override
    {
        // The schema must exist before the first account is written, and the company and group
        // come before the users that name them.
        UpgradeSchema();
        AccountRepository accounts(*db);
        accounts.AddCompany({ "C1", "One", "C1DB" });
        accounts.AddGroup({ "STAFF", "Staff", false });
        for (const char* user : { "U1", "U2" }) {
            accounts.AddUser({ user, user, "STAFF", true }, "pw", HashCost::Minimal);
            accounts.AddToCompany(user, "C1");
        }
    }
};

TEST_P(LoginStateTest, TicketsAreFoundByDigestUntilTheyExpireOrAreRevoked)
{
    TicketRepository tickets(*db);
    // The last two arguments are the expiry and the current time: d1 is added at 1000 and is valid
    // through 1999.
    tickets.Add("d1", { "U1", "C1" }, 2000, 1000);
    tickets.Add("d2", { "U1", "C1" }, 5000, 1000);
    tickets.Add("d3", { "U2", "C1" }, 5000, 1000);

    // Another connection (another server) sees them.
    const auto second = Open();
    TicketRepository other(*second);
    const auto found = other.Find("d1", 1999);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->UserId, "U1");
    EXPECT_EQ(found->CompanyId, "C1");
    EXPECT_FALSE(other.Find("d1", 2000)); // expired at its time
    EXPECT_FALSE(other.Find("nope", 1000));

    EXPECT_TRUE(tickets.Remove("d2"));
    EXPECT_FALSE(tickets.Remove("d2"));
    EXPECT_FALSE(other.Find("d2", 1000));

    // A disabled user's tickets stop counting even before they are revoked.
    AccountRepository(*db).SetActive("U2", false);
    // The active flag is consulted at lookup and the ticket row stays, which is why enabling U2
    // again brings d3 back without a new login.
    EXPECT_FALSE(other.Find("d3", 1000));
    AccountRepository(*db).SetActive("U2", true);
    EXPECT_TRUE(other.Find("d3", 1000));
    EXPECT_EQ(tickets.RemoveUser("U2"), 1);
    EXPECT_FALSE(other.Find("d3", 1000));

    // Adding drops what has expired.
    tickets.Add("d4", { "U2", "C1" }, 9000, 3000);
    // By now d2 and d3 were removed by hand, and adding d4 at time 3000 dropped d1, which expired
    // at 2000. Only d4 is left.
    EXPECT_EQ(db->Query("SELECT TICKET_HASH FROM LOGIN_TICKET").Rows.size(), 1u);
}

TEST_P(LoginStateTest, FailuresAreKeptPerSubjectUntilForgottenOrUnlocked)
{
    LoginFailureRepository failures(*db);
    const LoginSubject user { LoginSubjectKind::User, "NOBODY" }; // unknown users are counted too
    const LoginSubject peer { LoginSubjectKind::Peer, "NOBODY" }; // same key, another subject
    {
        Transaction transaction(*db);
        EXPECT_EQ(failures.Lock(user), LoginFailureState {});
        failures.Store(user, { 4, 100, 200, true });
        transaction.Commit();
    }
    const auto second = Open();
    LoginFailureRepository other(*second);
    {
        Transaction transaction(*db);
        EXPECT_EQ(failures.Lock(user), (LoginFailureState { 4, 100, 200, true }));
        EXPECT_EQ(failures.Lock(peer), LoginFailureState {});
        transaction.Commit();
    }
    // Unlock reports whether there was anything to forget, so the second call for the same key
    // answers false.
    EXPECT_TRUE(other.Unlock("NOBODY"));
    EXPECT_FALSE(other.Unlock("NOBODY"));
    Transaction transaction(*db);
    EXPECT_EQ(failures.Lock(user), LoginFailureState {});
}

TEST_P(LoginStateTest, LongSubjectsAreCutToWhatARowHolds)
{
    const std::string longName(300, 'x');
    LoginFailureRepository failures(*db);
    Transaction transaction(*db);
    const LoginSubject subject { LoginSubjectKind::User, longName };
    failures.Lock(subject);
    failures.Store(subject, { 1, 1, 1, false });
    // The 300 character name and its first 64 characters reach the same row, so Lock and Store
    // must cut a key in the same way.
    EXPECT_EQ(failures.Lock({ LoginSubjectKind::User, longName.substr(0, 64) }).Failures, 1);
}

TEST_P(LoginStateTest, TheDecoyHashIsStoredOnceForTheDatabase)
{
    AccountRepository accounts(*db);
    EXPECT_EQ(accounts.DecoyHash(), "");
    const std::string decoy = NewDecoyHash(HashCost::Minimal);
    accounts.SetDecoyHash(decoy);
    EXPECT_EQ(AccountRepository(*Open()).DecoyHash(), decoy); // the temporary lives to the end of the line
    EXPECT_TRUE(decoy.starts_with("$argon2id$"));
    // An unknown user is checked against it and refused whatever he says.
    EXPECT_FALSE(accounts.Authenticate("NOBODY", ""));
    EXPECT_FALSE(accounts.Authenticate("NOBODY", "pw"));
}

APPSV_STORAGE_BACKENDS(LoginStateTest);

} // namespace
