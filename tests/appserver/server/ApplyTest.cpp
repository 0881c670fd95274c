/*
 * Checks what happens to a record that clients read, edit and send back through an apply session,
 * and what the server then stores, refuses or logs as history. The fixture brings up a database
 * installation and, for the TCP setups, a daemon on top of it. Client() then hands each test a
 * connected session whose main dataset is already open. Tests edit that local copy and apply it. A
 * refused row comes back as a code, while a failed apply throws. Outcomes are compared with the
 * stored data, at times over a second database connection that bypasses the session.
 */
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/ServerClient.h"

#include "appserver/server/InstalledServer.h"
#include "appserver/server/SessionProvider.h"
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/ChangeHistory.h"
#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/ParamRecord.h"
#include "platform/automation/OleCall.h"
#include "platform/db/DataPacket.h"
#include "platform/db/Field.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace appsv::testing {
namespace {

using plat::Variant;

// One combination to run the whole suite under. Tcp decides whether a daemon is started, Postgres
// which backend the installation is built on.
struct Setup {
    bool Tcp;
    bool Postgres;
};

// Every case runs in process and over TCP to the daemon, on SQLite and on
// PostgreSQL (the storage tests' cluster; skipped where there is none).
class ApplyTest : public ::testing::TestWithParam<Setup> {
protected:
    void SetUp() override
    {
        m_backend = std::make_unique<BackendInstallation>(GetParam().Postgres);
        // GTEST_SKIP returns from SetUp, so no daemon is started for a backend that is not ready.
        // TearDown still runs then and copes with the null daemon.
        if (!m_backend->Ready())
            GTEST_SKIP() << m_backend->Reason();
        if (GetParam().Tcp)
            m_daemon = std::make_unique<Daemon>();
    }
    void TearDown() override
    {
        // The daemon goes first because it runs on the installation that the next line removes.
        m_daemon.reset();
        m_backend.reset();
    }
    // Without a daemon the port is 0, which is how the tests ask ServerClient for the in-process
    // setup.
    int Port() const { return m_daemon ? m_daemon->Port() : 0; }
    std::unique_ptr<ServerClient> Client(const std::string& user, const std::string& company = "DEMO01",
                                         const std::string& database = "DEMO01DB")
    {
        // A failed connect is only an EXPECT here, since ASSERT cannot be used in a function that
        // returns a value. Opening the dataset now fixes the moment of the read: whatever is
        // stored after this call is news to the client.
        auto client = std::make_unique<ServerClient>(Port(), user, company);
        EXPECT_EQ(client->Connect(company, database), 0);
        client->Main().Open();
        return client;
    }

    // Declared before the daemon, so that member destruction also ends the daemon first.
    std::unique_ptr<BackendInstallation> m_backend;
    std::unique_ptr<Daemon> m_daemon;
};

TEST_P(ApplyTest, FetchesTheRecordWithItsFieldsAndAppliesAChange)
{
    auto client = Client("ADMIN");
    plat::TClientDataSet& cds = client->Main();
    ASSERT_EQ(cds.RecordCount(), 1);
#ifdef QVX_LINE7
    // The 7.x record: no MB011, UDF01-06 and UDF51-56 only.
    const std::vector<std::string> names{"MB001", "MB002", "CREATOR", "COMPANY", "USR_GROUP", "CREATE_DATE",
                                         "MODIFIER", "MODI_DATE", "FLAG", "UDF01"};
    // Two own fields, seven audit fields and two groups of six UDF fields make 2 + 7 + 12 = 21, so
    // the last one has index 20.
    EXPECT_EQ(cds.FieldCount(), 21);
    EXPECT_EQ(cds.Fields(20)->FieldName(), "UDF56");
#else
    const std::vector<std::string> names{"MB001", "MB002", "MB011", "CREATOR", "COMPANY", "USR_GROUP", "CREATE_DATE",
                                         "MODIFIER", "MODI_DATE", "FLAG", "UDF01"};
    // 34 fields put the last at index 33. The loop below checks the first eleven by position, so
    // their order matters as well as their names.
    EXPECT_EQ(cds.FieldCount(), 34);
    EXPECT_EQ(cds.FieldByName("UDF07")->Size(), 255);
    EXPECT_EQ(cds.Fields(33)->FieldName(), "UDF62");
#endif
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(cds.Fields(static_cast<int>(i))->FieldName(), names[i]);
    EXPECT_EQ(cds.FieldByName("MB001")->Size(), 1);
    EXPECT_EQ(cds.FieldByName("CREATE_DATE")->Size(), 17);
    EXPECT_EQ(cds.FieldByName("COMPANY")->AsString(), "DEMO01");

    // Anything other than "Y" becomes "Y", so the edit differs from the value read whatever the
    // installation holds.
    const std::string flipped = cds.FieldByName("MB001")->AsString() == "Y" ? "N" : "Y";
    client->EditMB001(flipped);
    EXPECT_TRUE(client->Apply().empty());
    // An empty change log only proves that the client regards the change as done, hence the
    // separate look at the stored value.
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(client->StoredMB001(), flipped);
}

TEST_P(ApplyTest, TheSecondOfTwoEditsOfOneReadGets10259AndTheFirstIsKept)
{
    // Both clients must have read before either applies, otherwise the second would simply see the
    // newer row.
    auto first = Client("ADMIN");
    auto second = Client("ADMIN");
    const std::string original = first->Main().FieldByName("MB001")->AsString();
    const std::string flipped = original == "Y" ? "N" : "Y";
    first->EditMB001(flipped);
    // Both ask for the same value, so the refusal comes from the row having changed and not from
    // the values disagreeing.
    second->EditMB001(flipped);
    EXPECT_TRUE(first->Apply().empty());
    EXPECT_EQ(second->Apply(), std::vector<int>{RowChangedSinceRead});
    // The reconcile handler cancelled the change: the row is as read.
    EXPECT_EQ(second->Main().FieldByName("MB001")->AsString(), original);
    EXPECT_EQ(second->StoredMB001(), flipped);
}

// Every way an apply of the record is rolled back, however the storage sends
// its checks: the answer says why, and the record and its history stay as
// they were when the apply came.
TEST_P(ApplyTest, AnApplyThatIsRolledBackChangesNothing)
{
    using storage::ParamRecord;
    using storage::ParamRecordRepository;
    const storage::ChangeAuthor author{"ADMIN", "WOPI27", "apply test"};
    // Each case expects either codes for refused rows and no exception (Failure is null), or no
    // codes and an exception whose text contains Failure. For the twins, the stored record is
    // inserted a second time, so an update meant for one row meets two.
    const struct {
        const char* Name;
        const char* User;
        const char* Company;
        // Between the client's read and its apply.
        std::function<void(storage::Connection&, ParamRecordRepository&, const ParamRecord&)> Meanwhile;
        std::vector<int> Codes; // the refused rows'
        const char* Failure; // else what the failed apply says
    } cases[] = {
        {"the record changed", "ADMIN", "DEMO01",
         [](storage::Connection&, ParamRecordRepository& records, const ParamRecord& stored) {
             // The other writer touches MB002 while the client edits MB001. The refusal therefore
             // shows that a conflict does not need both to change the same field.
             ParamRecord changed = stored;
             changed.Set("MB002", stored.Get("MB002") == storage::Value("Y") ? "N" : "Y");
             changed.Set("FLAG", stored.Get("FLAG").AsFloat() + 1);
             ASSERT_EQ(records.Update(stored, changed), storage::ApplyOutcome::Applied);
         },
         {RowChangedSinceRead}, nullptr},
        {"no right", "USER01", "DEMO01", [](storage::Connection&, ParamRecordRepository&, const ParamRecord&) {},
         {RowNoRight}, nullptr},
        {"twin records", "ADMIN", "DEMO03",
         [](storage::Connection&, ParamRecordRepository& records, const ParamRecord& stored) { records.Insert(stored); },
         {}, "2 rows where one was expected"},
        {"the user disabled", "USER02", "DEMO01",
         [](storage::Connection& db, ParamRecordRepository&, const ParamRecord&) {
             storage::AccountRepository(db).SetActive("USER02", false);
         },
         {}, "the user is disabled"},
        {"the user deleted", "ADMIN", "DEMO01",
         [](storage::Connection& db, ParamRecordRepository&, const ParamRecord&) {
             // This has to stay the last case: all cases share one installation, and earlier ones
             // still log in as ADMIN.
             storage::AccountRepository(db).DeleteUser("ADMIN");
         },
         {}, "the user is deleted"},
    };
    // A connection of the test's own to the same database, used to change data behind the session
    // and to look at the result independently.
    auto db = storage::Connection::Open(ReadInstalledServer().Database);
    ParamRecordRepository records(*db, storage::DeclaredTable("WOPMB"), author);
    const auto historyCount = [&db](const char* company) {
        storage::HistoryQuery query;
        query.RecordKey = company;
        return storage::ChangeHistory(*db).Entries(query).size();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto client = Client(c.User, c.Company, std::string(c.Company) + "DB");
        const std::string original = client->Main().FieldByName("MB001")->AsString();
        // The edit is made before Meanwhile runs, so the client still holds the old read when it
        // applies.
        client->EditMB001(original == "Y" ? "N" : "Y");
        c.Meanwhile(*db, records, records.ForCompany(c.Company).at(0));
        // The snapshots are taken after Meanwhile, so its own writes are not mistaken for traces
        // of the refused apply.
        const std::vector<ParamRecord> before = records.ForCompany(c.Company);
        const std::size_t history = historyCount(c.Company);
        std::string failure;
        std::vector<int> codes;
        // Refused rows arrive as return codes, but a failure of the whole apply is thrown.
        // Catching it here lets both kinds go through the same checks.
        try {
            codes = client->Apply();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        EXPECT_EQ(codes, c.Codes);
        // A null Failure must not reach find(), and an unexpected exception should fail the case,
        // so the text has to be empty then.
        if (c.Failure)
            EXPECT_NE(failure.find(c.Failure), std::string::npos) << failure;
        else
            EXPECT_EQ(failure, "");
        // Whole records are compared, so a half-done apply shows up in any field, not just in
        // MB001.
        EXPECT_EQ(records.ForCompany(c.Company), before);
        EXPECT_EQ(historyCount(c.Company), history);
    }
}

TEST_P(ApplyTest, TheServerRefusesAUserWithoutTheModifyRight)
{
    // USER01's rights hold no modify right, whatever the client shows.
    auto viewer = Client("USER01");
    const std::string original = viewer->Main().FieldByName("MB001")->AsString();
    // The local dataset accepts the edit. Only the apply is refused.
    viewer->EditMB001(original == "Y" ? "N" : "Y");
    EXPECT_EQ(viewer->Apply(), std::vector<int>{RowNoRight});
    EXPECT_EQ(viewer->StoredMB001(), original);
}

TEST_P(ApplyTest, RecordRightsFollowTheCreator)
{
    // USER02 may modify records of his group (DEMO01: by USER01 in STAFF)
    // but not those of other users (DEMO03's second record: by ADMIN in ADMIN).
    auto editor = Client("USER02");
    editor->EditMB001("N");
    EXPECT_TRUE(editor->Apply().empty());

    auto other = Client("USER02", "DEMO03", "DEMO03DB");
    plat::TClientDataSet& cds = other->Main();
    ASSERT_EQ(cds.RecordCount(), 2);
    std::vector<int> codes;
    for (int row = 1; row <= 2; ++row) {
        // Record numbers start at 1. Each row is applied on its own, so the returned codes belong
        // to this row alone.
        cds.SetRecNo(row);
        const bool own = cds.FieldByName("CREATOR")->AsString() == "USER02";
        other->EditMB001(cds.FieldByName("MB001")->AsString() == "Y" ? "N" : "Y");
        EXPECT_EQ(other->Apply(), own ? std::vector<int>{} : std::vector<int>{RowNoRight}) << row;
    }
}

TEST_P(ApplyTest, AcceptedAppliesAreReadBackAsHistoryNewestFirst)
{
    auto admin = Client("ADMIN");
    const std::string original = admin->Main().FieldByName("MB001")->AsString();
    const std::string flipped = original == "Y" ? "N" : "Y";
    admin->EditMB001(flipped);
    ASSERT_TRUE(admin->Apply().empty());
    // This client must connect after ADMIN's apply. Had it read earlier, its own apply would be
    // refused as based on an outdated row.
    auto editor = Client("USER02");
    editor->EditMB001(original);
    ASSERT_TRUE(editor->Apply().empty());
    auto viewer = Client("USER01"); // no modify right; may read the record and its history
    viewer->EditMB001(flipped);
    // The refused apply must leave no entry, which the exact two-line list below confirms.
    ASSERT_EQ(viewer->Apply(), std::vector<int>{RowNoRight});

    const Variant rows = plat::CallMethod(viewer->Connection().AppServer(), "History", {Variant("pvdMain")});
    std::vector<std::string> mb001; // user: old -> new, newest first
    for (int i = 0; i < plat::ListCount(rows); ++i) {
        // Columns as used here: 1 is the user, 2 the field, 3 the old value, 4 the new value and 5
        // the kind of change, with "U" for an update and "I" for an insert.
        const Variant& row = rows.At(i);
        if (row.At(2).AsString() == "MB001" && row.At(5).AsString() == "U")
            mb001.push_back(row.At(1).AsString() + ": " + row.At(3).AsString() + " -> " + row.At(4).AsString());
    }
    // With "Y" stored at first, this expects "USER02: N -> Y" followed by "ADMIN: Y -> N".
    EXPECT_EQ(mb001, (std::vector<std::string>{"USER02: " + flipped + " -> " + original,
                                               "ADMIN: " + original + " -> " + flipped}));
    EXPECT_THROW(plat::CallMethod(viewer->Connection().AppServer(), "History", {Variant("pvdConSave")}),
                 plat::Exception);

    // Another company's history is not the session's.
    auto other = Client("ADMIN", "DEMO03", "DEMO03DB");
    // The updates made above in DEMO01 would appear here as "U" rows if histories were mixed.
    const Variant others = plat::CallMethod(other->Connection().AppServer(), "History", {Variant("pvdMain")});
    for (int i = 0; i < plat::ListCount(others); ++i)
        EXPECT_EQ(others.At(i).At(5).AsString(), "I") << "only the seed's inserts";
}

TEST_P(ApplyTest, AuditFieldsMustAgreeWithTheSession)
{
    auto client = Client("ADMIN");
    plat::TClientDataSet& cds = client->Main();
    struct Case {
        const char* Field;
        const char* Value;
    };
    // The session is ADMIN in DEMO01, so the first two values contradict it. The third names the
    // session's own user, yet is refused too, because USER01 created the record and an edit may
    // not change that.
    for (const Case c : {Case{"MODIFIER", "USER01"}, Case{"COMPANY", "DEMO03"}, Case{"CREATOR", "ADMIN"}}) {
        client->EditMB001("N");
        // Edits the same row again before applying, so both edits travel as one change and yield
        // one code.
        cds.Edit();
        cds.FieldByName(c.Field)->SetAsString(c.Value);
        cds.Post();
        EXPECT_EQ(client->Apply(), std::vector<int>{RowAuditMismatch}) << c.Field;
    }
}

TEST_P(ApplyTest, ProvidersServeOnlyTheSessionsCompanyAndUser)
{
    EXPECT_EQ(Client("ADMIN", "DEMO02", "DEMO02DB")->Main().RecordCount(), 0);
    EXPECT_EQ(Client("ADMIN", "DEMO03", "DEMO03DB")->Main().RecordCount(), 2);

    // Built by hand because this test opens another provider on the connection, not the main
    // dataset.
    auto client = std::make_unique<ServerClient>(Port(), "USER01");
    ASSERT_EQ(client->Connect(), 0);
    plat::TClientDataSet conditions(nullptr);
    conditions.SetRemoteServer(&client->Connection());
    conditions.SetProviderName("pvdConSave");
    conditions.Open();
    EXPECT_EQ(conditions.FieldByName("NCONDITION")->Size(), 60);
    conditions.Append();
    conditions.FieldByName("NCONDITION")->SetAsString("mine");
    conditions.FieldByName("CREATOR")->SetAsString("USER01");
    conditions.FieldByName("PROGRAMME")->SetAsString("WOPI27");
    conditions.Post();
    conditions.Append();
    // The same kind of row as the one before, except that it names a creator other than the
    // session's user.
    conditions.FieldByName("NCONDITION")->SetAsString("forged");
    conditions.FieldByName("CREATOR")->SetAsString("ADMIN");
    conditions.FieldByName("PROGRAMME")->SetAsString("WOPI27");
    conditions.Post();
    std::vector<int> codes;
    conditions.OnReconcileError = [&codes](plat::TClientDataSet*, plat::EReconcileError& e, plat::TUpdateKind,
                                           plat::TReconcileAction&) { codes.push_back(e.ErrorCode()); };
    // With -1 there is no limit on errors, so the valid row is stored although the other is
    // refused. The result is the number of refused rows.
    EXPECT_EQ(conditions.ApplyUpdates(-1), 1);
    EXPECT_EQ(codes, std::vector<int>{RowAuditMismatch});
    // Reopening fetches from the server again, so the count reflects stored rows and not what the
    // dataset still held locally.
    conditions.Close();
    conditions.Open();
    EXPECT_EQ(conditions.RecordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Setups, ApplyTest,
                         ::testing::Values(Setup{false, false}, Setup{true, false}, Setup{false, true}, Setup{true, true}),
                         [](const ::testing::TestParamInfo<Setup>& info) {
                             // Test names may hold only letters and digits and must be unique;
                             // Setup{true, false} becomes "TcpSQLite".
                             return std::string(info.param.Tcp ? "Tcp" : "InProcess")
                                    + (info.param.Postgres ? "PostgreSQL" : "SQLite");
                         });

} // namespace
} // namespace appsv::testing
