/*
 * Checks that a write through ParamRecordRepository leaves one history entry per changed column,
 * and that the entries stand or fall with the write itself. The tests insert a sample record for
 * company C1, change or delete it, and compare what ChangeHistory returns with the expected old
 * and new values. The ChangeAuthor given to the repository names who made a change; the record's
 * own MODIFIER column does not. Further tests cover a failing history table, many concurrent
 * writers, filters and pruning.
 */
#include "appserver/storage/ChangeHistory.h"

#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/ParamRecord.h"
#include "appserver/storage/StorageError.h"
#include "tests/appserver/storage/ParamRecordFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <thread>

using namespace appsv::storage;

namespace {

const ChangeAuthor kFirst { "USER01", "WOPI27", "daemon A" };
const ChangeAuthor kSecond { "USER02", "WOPI27", "daemon B" };

// The part of a HistoryEntry that can be predicted; time and author are left out so that whole
// lists can be compared. An empty optional stands for no value: Old on an insert, New on a delete.
struct Column {
    std::string Name;
    std::optional<std::string> Old;
    std::optional<std::string> New;
    bool operator==(const Column&) const = default;
};

// Lets the test framework print readable lists when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Column& c)
{
    return out << c.Name << ": " << c.Old.value_or("(null)") << " -> " << c.New.value_or("(null)");
}

class ChangeHistoryTest : public appsv::testing::ParamRecordTestBase {
protected:
    // Changes exactly three columns: MODIFIER, UDF01 and FLAG, which goes up by one, for example
    // from 41 to 42. The expected entries below rely on that.
    static ParamRecord Edited(const ParamRecord& original, const std::string& user, const std::string& udf01)
    {
        ParamRecord changed = original;
        changed.Set("MODIFIER", user);
        changed.Set("UDF01", udf01);
        changed.Set("FLAG", original.Get("FLAG").AsFloat() + 1);
        return changed;
    }

    // The connection is a parameter so that a test can look through a second one, which sees only
    // committed data. With no start given, all entries for C1 are returned, newest first.
    std::vector<HistoryEntry> Entries(Connection& connection, std::string since = {})
    {
        HistoryQuery query;
        query.RecordKey = "C1";
        query.Since = std::move(since);
        return ChangeHistory(connection).Entries(query);
    }

    static std::vector<Column> Columns(const std::vector<HistoryEntry>& entries, ChangeKind kind)
    {
        std::vector<Column> columns;
        for (const HistoryEntry& e : entries)
            if (e.Kind == kind)
                columns.push_back({ e.Column, e.OldValue, e.NewValue });
        // Sorted by column name, because the tests make no assumption about the order of entries
        // within one write.
        std::sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) { return a.Name < b.Name; });
        return columns;
    }
};

TEST_P(ChangeHistoryTest, EachWriteAddsExactlyItsChangedColumnsInItsOwnTransaction)
{
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), kFirst);
    records.Insert(Sample());
    // Only columns that got a value are listed. MODIFIER is still null after the insert and so has
    // no entry.
    EXPECT_EQ(Columns(Entries(*db), ChangeKind::Insert),
        (std::vector<Column> { { "COMPANY", {}, "C1" }, { "CREATE_DATE", {}, "20260101080000000" },
            { "CREATOR", {}, "USER01" }, { "FLAG", {}, "41" }, { "MB001", {}, "Y" }, { "MB002", {}, "N" },
            { "MB011", {}, "Y" }, { "UDF01", {}, "\xB1\xB8\xD7\xA2" }, { "UDF62", {}, "2.5" },
            { "USR_GROUP", {}, "STAFF" } }));

    // Read back from the database, since Update compares against the stored state and needs the
    // original as it stands there.
    const ParamRecord original = records.ForCompany("C1").at(0);
    ParamRecord changed = Edited(original, "USER01", "\xD6\xD0");
    changed.Set("MB001", "Y"); // set to what it was: no change
    // A separate connection, to prove that entries stay invisible until the writer commits.
    auto reader = Open();
    {
        // The update joins this outer transaction. Leaving the block without Commit rolls back the
        // record and its entries together.
        Transaction apply(*db);
        ASSERT_EQ(records.Update(original, changed), ApplyOutcome::Applied);
        EXPECT_TRUE(Columns(Entries(*reader), ChangeKind::Update).empty()) << "seen before the commit";
    } // rolled back: neither the change nor its entries stay
    EXPECT_TRUE(Columns(Entries(*db), ChangeKind::Update).empty());
    EXPECT_EQ(records.ForCompany("C1").at(0), original);

    // The same edit again, now by the second author and without an outer transaction, so it is
    // committed on its own. The record says USER01 in MODIFIER while the history must say USER02.
    ParamRecordRepository(*db, DeclaredTable("WOPMB"), kSecond).Update(original, changed);
    const auto entries = Entries(*reader);
    // MB001 is absent because it went from Y to Y. MODIFIER had no value before, hence its empty
    // old side.
    EXPECT_EQ(Columns(entries, ChangeKind::Update),
        (std::vector<Column> { { "FLAG", "41", "42" }, { "MODIFIER", {}, "USER01" },
            { "UDF01", "\xB1\xB8\xD7\xA2", "\xD6\xD0" } }));
    const HistoryEntry& newest = entries.front();
    EXPECT_EQ(newest.Kind, ChangeKind::Update);
    EXPECT_EQ(newest.Table, "WOPMB");
    EXPECT_EQ(newest.UserId, "USER02");
    EXPECT_EQ(newest.ProgramId, "WOPI27");
    EXPECT_EQ(newest.ServedBy, "daemon B");
    EXPECT_EQ(newest.ChangedAt.size(), 27u) << newest.ChangedAt;

    ASSERT_EQ(records.Delete(changed), ApplyOutcome::Applied);
    const auto deleted = Columns(Entries(*db), ChangeKind::Delete);
    // The ten columns filled by the insert plus MODIFIER, which the update filled.
    EXPECT_EQ(deleted.size(), 11u);
    EXPECT_TRUE(std::all_of(deleted.begin(), deleted.end(), [](const Column& c) { return c.Old && !c.New; }));
}

// A save's entries travel in multi-row statements of a bounded size: a change
// of more columns than one statement holds must still leave one entry per
// column, with its own values.
TEST_P(ChangeHistoryTest, AChangeOfManyColumnsKeepsAnEntryForEach)
{
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), kFirst);
    records.Insert(Sample());
    const ParamRecord original = records.ForCompany("C1").at(0);
    ParamRecord changed = original;
    std::vector<Column> expected;
    for (const plat::TRecordColumn& column : DeclaredTable("WOPMB").Columns) {
        // Audit columns are left as they were, so they must not show up among the entries either.
        if (std::ranges::count(plat::TRecordDeclaration::kAuditColumns, column.Name) > 0)
            continue;
        // The new value must differ from the stored one in each column, because an unchanged
        // column leaves no entry and the lists would no longer match.
        const Value value = column.Kind == plat::TColumnKind::Text ? Value("Z") : Value(7.0);
        changed.Set(column.Name, value);
        expected.push_back({ column.Name, HistoryText(original.Get(column.Name)), HistoryText(value) });
    }
    // Guards the premise of the test: with fewer columns it would pass without ever needing a
    // second statement.
    ASSERT_GT(expected.size(), 16u) << "too few columns to span two statements";
    ASSERT_EQ(records.Update(original, changed), ApplyOutcome::Applied);
    std::sort(expected.begin(), expected.end(), [](const Column& a, const Column& b) { return a.Name < b.Name; });
    EXPECT_EQ(Columns(Entries(*db), ChangeKind::Update), expected);
}

TEST_P(ChangeHistoryTest, AFailedHistoryWriteFailsTheChange)
{
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), kFirst);
    records.Insert(Sample());
    const ParamRecord original = records.ForCompany("C1").at(0);

    // With the table renamed, the record could still be written but its history cannot, so the
    // change as a whole has to fail.
    db->Execute("ALTER TABLE CHANGE_HISTORY RENAME TO CHANGE_HISTORY_AWAY");
    EXPECT_THROW(records.Update(original, Edited(original, "USER01", "lost")), StorageError);
    EXPECT_THROW(records.Insert(Sample()), StorageError);
    // The name is restored before the record is checked. Exactly one record, equal to the
    // original, shows that neither failed write left a trace.
    db->Execute("ALTER TABLE CHANGE_HISTORY_AWAY RENAME TO CHANGE_HISTORY");
    EXPECT_EQ(records.ForCompany("C1"), std::vector<ParamRecord> { original });

    // No author, no change.
    EXPECT_THROW(ParamRecordRepository(*db, DeclaredTable("WOPMB")).Update(original, Edited(original, "USER01", "x")), StorageError);
    EXPECT_EQ(records.ForCompany("C1"), std::vector<ParamRecord> { original });
}

TEST_P(ChangeHistoryTest, EntriesAreNeverUpdated)
{
    ParamRecordRepository(*db, DeclaredTable("WOPMB"), kFirst).Insert(Sample());
    // Plain SQL that bypasses ChangeHistory; the database itself must reject it.
    EXPECT_THROW(db->Execute("UPDATE CHANGE_HISTORY SET USER_ID = 'FORGER'"), StorageError);
    for (const HistoryEntry& e : Entries(*db))
        EXPECT_EQ(e.UserId, "USER01");
}

TEST_P(ChangeHistoryTest, ConcurrentAppliersEachLeaveOneEntryPerAcceptedChange)
{
    ParamRecordRepository(*db, DeclaredTable("WOPMB"), kFirst).Insert(Sample());
    constexpr int kAppliers = 32;
    constexpr int kMostTries = 200;
    // Set before the threads open their connections. With 32 writers on one record, a short wait
    // for the lock could end in an error rather than in a turn.
    m_config.BusyTimeoutMs = 60000;
    // Each thread writes only its own element, and they are read after the join, so no lock is
    // needed. This must not become a vector of bool, whose elements share bytes.
    std::vector<int> accepted(kAppliers, 0);
    std::vector<std::string> failures(kAppliers);
    std::vector<std::thread> threads;
    for (int a = 0; a < kAppliers; ++a) {
        // The index is captured by value, because the loop goes on changing its variable while the
        // threads run.
        threads.emplace_back([&, a] {
            // An exception leaving a thread function would end the whole process, so its text is
            // kept and checked after the join.
            try {
                auto connection = Open();
                ParamRecordRepository records(*connection, DeclaredTable("WOPMB"), ChangeAuthor { "U" + std::to_string(a), "WOPI27", "t" });
                // Another writer may change the record between the read and the update. The update
                // is then not applied, and the thread reads the new state and tries again, until
                // one change is accepted or the tries run out.
                for (int tries = 0; tries < kMostTries && !accepted[a]; ++tries) {
                    const ParamRecord read = records.ForCompany("C1").at(0);
                    if (records.Update(read, Edited(read, "U" + std::to_string(a), "v" + std::to_string(a)))
                        == ApplyOutcome::Applied)
                        accepted[a] = 1;
                }
            } catch (const std::exception& error) {
                failures[a] = error.what();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& failure : failures)
        EXPECT_EQ(failure, "");
    // Compared with the number of accepted changes, not of threads, since a thread may run out of
    // tries.
    const int changes = static_cast<int>(std::count(accepted.begin(), accepted.end(), 1));

    // Oldest first, the UDF01 entries form one unbroken chain: none lost, none merged.
    std::vector<HistoryEntry> udf;
    // Entries come newest first; inserting each at the front turns them into oldest first for the
    // walk along the chain.
    for (const HistoryEntry& e : Entries(*db))
        if (e.Column == "UDF01" && e.Kind == ChangeKind::Update)
            udf.insert(udf.begin(), e);
    ASSERT_EQ(static_cast<int>(udf.size()), changes);
    std::set<std::string> users;
    for (std::size_t i = 0; i < udf.size(); ++i) {
        users.insert(udf[i].UserId);
        // Writer U7 writes v7, so dropping the first letter of the user id gives the value that
        // belongs to the entry's author.
        EXPECT_EQ(udf[i].NewValue, "v" + udf[i].UserId.substr(1));
        if (i > 0) {
            // Each change must start from the value its predecessor left. A lost update would show
            // as two entries with the same old value.
            EXPECT_EQ(udf[i].OldValue, udf[i - 1].NewValue) << "entry " << i;
        }
    }
    // A writer stops after its first accepted change, so there are as many different users as
    // changes.
    EXPECT_EQ(static_cast<int>(users.size()), changes);
    // The end of the chain must also be what the record now holds.
    EXPECT_EQ(ParamRecordRepository(*db, DeclaredTable("WOPMB")).ForCompany("C1").at(0).Get("UDF01"), Value(*udf.back().NewValue));
}

TEST_P(ChangeHistoryTest, QueriesFilterAndPruningLeavesANote)
{
    ChangeHistory history(*db);
    const std::string_view column[] = { "MB001" };
    const Value no[] = { Value("N") };
    const Value yes[] = { Value("Y") };
    // Entries are recorded directly, with no record behind them. The column, old and new arrays
    // run in parallel, here with one element each.
    history.RecordChange("WOPMB", "C1", ChangeKind::Update, column, no, yes, kFirst);
    history.RecordChange("WOPMB", "C1", ChangeKind::Update, column, yes, no, { "USER02", "OTHER", "x" });
    history.RecordChange("WOPMB", "C2", ChangeKind::Update, column, no, yes, kFirst);

    auto all = Entries(*db);
    // Three were recorded, but the one for C2 is left out by the record key in Entries.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].UserId, "USER02"); // newest first
    HistoryQuery query;
    query.RecordKey = "C1";
    query.ProgramId = "WOPI27";
    EXPECT_EQ(history.Entries(query).size(), 1u);
    // Reset so that the program filter does not carry over; only the limit should cut the two
    // entries down to one.
    query = {};
    query.RecordKey = "C1";
    query.Limit = 1;
    EXPECT_EQ(history.Entries(query).size(), 1u);
    EXPECT_TRUE(Entries(*db, "9999-01-01").empty());
    EXPECT_EQ(Entries(*db, "2000-01-01").size(), 2u);

    // The count of three includes the entry for C2: pruning goes by time alone, across record
    // keys. The note it writes is neither counted nor removed, although it too is older than the
    // given date.
    EXPECT_EQ(history.PruneBefore("9999-01-01", { "ADMIN", "", "pivotra" }), 3);
    all = Entries(*db);
    ASSERT_EQ(all.size(), 1u); // the note of the pruning alone
    EXPECT_EQ(all[0].Kind, ChangeKind::Prune);
    EXPECT_EQ(all[0].UserId, "ADMIN");
    EXPECT_EQ(all[0].OldValue, "3 entries before 9999-01-01");
    query = {};
    query.RecordKey = "C1";
    query.Table = "WOPMB";
    // The note was found above by a query for C1, yet the table filter excludes it, so a query for
    // WOPMB now finds nothing.
    EXPECT_TRUE(history.Entries(query).empty());
}

APPSV_STORAGE_BACKENDS(ChangeHistoryTest);

} // namespace
