/*
 * Checks how passwords are hashed and how AccountRepository answers for users, companies, groups
 * and rights. The hash test needs no database; the others run on the storage backends through
 * StorageTest, starting from two companies, two groups and one active user. Ordinary refusals,
 * such as a wrong password or an unknown user, come back as false or an empty result, whereas an
 * empty new password or a failed active check throws StorageError.
 */
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/PasswordHash.h"
#include "appserver/storage/StorageError.h"
#include "tests/appserver/storage/StorageFixture.h"

#include <gtest/gtest.h>

using namespace appsv::storage;
using appsv::testing::StorageTest;

namespace {

TEST(PasswordHash, IsSaltedArgon2idAndVerifies)
{
    std::string first = HashPassword("correct horse");
    std::string second = HashPassword("correct horse");
    EXPECT_TRUE(first.starts_with("$argon2id$")) << first;
    EXPECT_NE(first, second); // a fresh salt every time
    EXPECT_EQ(first.find("correct horse"), std::string::npos);
    EXPECT_TRUE(VerifyPassword(first, "correct horse"));
    EXPECT_TRUE(VerifyPassword(second, "correct horse"));
    EXPECT_FALSE(VerifyPassword(first, "correct horsE"));
    EXPECT_FALSE(VerifyPassword(first, ""));
    // A stored value that is empty or malformed counts as a mismatch and does not throw, so a
    // damaged row only refuses the login.
    EXPECT_FALSE(VerifyPassword("", "correct horse"));
    EXPECT_FALSE(VerifyPassword("$argon2id$v=19$garbage", "correct horse"));
    EXPECT_FALSE(HashNeedsRehash(first));
    // A hash made at a lower cost than the default is reported as due for renewal, while one at
    // the default cost is not.
    EXPECT_TRUE(HashNeedsRehash(HashPassword("x", HashCost::Minimal)));
}

class AccountTest : public StorageTest {
protected:
    // The order matters: the tables must exist first, and the group and company before the user
    // who is put into them. U1 belongs to C1 alone, so C2 serves as the negative case. The quote
    // in the password would break any SQL it was pasted into.
    void SetUpDatabase() override
    {
        UpgradeSchema();
        accounts = std::make_unique<AccountRepository>(*db);
        accounts->AddCompany({ "C1", "One", "C1DB" });
        accounts->AddCompany({ "C2", "Two", "C2DB" });
        accounts->AddGroup({ "STAFF", "Staff", false });
        accounts->AddGroup({ "PROD", "Production", false });
        accounts->AddUser({ "U1", "User one", "STAFF", true }, "pa55'word", HashCost::Minimal);
        accounts->AddToCompany("U1", "C1");
    }

    std::unique_ptr<AccountRepository> accounts;
};

TEST_P(AccountTest, PasswordIsStoredOnlyAsHash)
{
    // Reads the column with plain SQL, past the repository, to see what is really stored.
    Result stored = db->Query("SELECT PASSWORD_HASH FROM USERS WHERE USER_ID = ?", { "U1" });
    std::string hash = stored.Rows.at(0).Text("PASSWORD_HASH");
    EXPECT_TRUE(hash.starts_with("$argon2id$"));
    EXPECT_EQ(hash.find("pa55'word"), std::string::npos);
    // An empty password is refused, and the lookup after it shows that no user row was left
    // behind.
    EXPECT_THROW(accounts->AddUser({ "U2", "", "STAFF", true }, "", HashCost::Minimal), StorageError);
    EXPECT_FALSE(accounts->FindUser("U2"));
}

TEST_P(AccountTest, AuthenticateChecksPasswordAndState)
{
    std::optional<UserAccount> user = accounts->Authenticate("U1", "pa55'word");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->GroupId, "STAFF");
    EXPECT_FALSE(accounts->Authenticate("U1", "pa55'wor"));
    // This text would make a condition true if it were pasted into a statement; as a bound or
    // hashed value it is just another wrong password.
    EXPECT_FALSE(accounts->Authenticate("U1", "' OR '1'='1"));
    EXPECT_FALSE(accounts->Authenticate("NOBODY", "pa55'word"));
    EXPECT_FALSE(accounts->Authenticate("u1", "pa55'word")); // user ids compare exactly

    ASSERT_TRUE(accounts->SetPassword("U1", "new one", HashCost::Minimal));
    EXPECT_FALSE(accounts->Authenticate("U1", "pa55'word"));
    EXPECT_TRUE(accounts->Authenticate("U1", "new one"));
    // An unknown user is reported by the return value, without an exception and without creating
    // the account.
    EXPECT_FALSE(accounts->SetPassword("NOBODY", "x", HashCost::Minimal));

    ASSERT_TRUE(accounts->SetActive("U1", false));
    // The password is right here; the inactive state alone refuses the login.
    EXPECT_FALSE(accounts->Authenticate("U1", "new one"));
}

TEST_P(AccountTest, MembershipGroupsAndRights)
{
    EXPECT_TRUE(accounts->IsInCompany("U1", "C1"));
    EXPECT_FALSE(accounts->IsInCompany("U1", "C2"));
    accounts->AddToGroup("U1", "PROD");
    // The group given to AddUser comes first and added ones follow. Sorting by name would put PROD
    // before STAFF.
    EXPECT_EQ(accounts->GroupsOf("U1"), (std::vector<std::string> { "STAFF", "PROD" }));
    EXPECT_TRUE(accounts->GroupsOf("NOBODY").empty());

    // No row at all gives an empty optional, which a caller can tell apart from a row that denies
    // rights.
    EXPECT_FALSE(accounts->RightsFor("U1", "WOPI27"));
    accounts->SetRights({ RightsSubject::Group, "STAFF", "WOPI27", ",Y,N,NNNNNNRNNNNN,NNNNNNN,NNNNNNN", "" });
    std::optional<RightsRow> rights = accounts->RightsFor("U1", "WOPI27");
    ASSERT_TRUE(rights);
    EXPECT_EQ(rights->Subject, RightsSubject::Group);
    EXPECT_EQ(rights->PowerData, ",Y,N,NNNNNNRNNNNN,NNNNNNN,NNNNNNN");

    // The user's own row wins over the group's; setting again replaces it.
    accounts->SetRights({ RightsSubject::User, "U1", "WOPI27", ",Y,Y,NYNNNNYYNNNN,NNNNNNN,NNNNNNN", "X1" });
    // Same subject, user and program as the row before, so it replaces that row: X2 is read back
    // below, not X1.
    accounts->SetRights({ RightsSubject::User, "U1", "WOPI27", ",Y,Y,NYNNNNYYNNNN,NYNNNNN,NNNNNNN", "X2" });
    rights = accounts->RightsFor("U1", "WOPI27");
    ASSERT_TRUE(rights);
    EXPECT_EQ(rights->Subject, RightsSubject::User);
    EXPECT_EQ(rights->PowerData, ",Y,Y,NYNNNNYYNNNN,NYNNNNN,NNNNNNN");
    EXPECT_EQ(rights->ExPower, "X2");
    EXPECT_FALSE(accounts->RightsFor("U1", "OTHER1"));
}

// The check travels with the transaction's later statements: a disabled or
// unknown user fails it, at the latest at its commit, and nothing it wrote stays.
TEST_P(AccountTest, RequireActiveFailsTheTransactionOfAnInactiveUser)
{
    accounts->AddUser({ "U2", "User two", "STAFF", false }, "pw", HashCost::Minimal);
    // U2 exists but is inactive, NOBODY does not exist, and u1 differs from the active U1 only in
    // case. These three must fail alike.
    const struct {
        const char* User;
        bool Fails;
    } cases[] = { { "U1", false }, { "U2", true }, { "NOBODY", true }, { "u1", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.User);
        // A group of its own for each case, so the lookup at the end cannot find one written by an
        // earlier case.
        const std::string group = std::string("G_") + c.User;
        std::string code;
        try {
            // Declared inside the try block, so on an exception it is destroyed, and rolled back,
            // before the handler runs. RequireActive, the write and the commit share the block
            // because the failure may come from any of them.
            Transaction transaction(*db);
            accounts->RequireActive(c.User);
            accounts->AddGroup({ group, "Written after the check", false });
            transaction.Commit();
        } catch (const StorageError& e) {
            EXPECT_EQ(e.Kind(), StorageErrorKind::RowCount);
            code = e.EngineCode();
        }
        // The code stays empty when nothing was thrown, which is what the active user must show.
        EXPECT_EQ(code, c.Fails ? kInactiveUserCode : "");
        EXPECT_FALSE(db->InTransaction());
        EXPECT_EQ(accounts->FindGroup(group).has_value(), !c.Fails);
    }
}

APPSV_STORAGE_BACKENDS(AccountTest);

} // namespace
