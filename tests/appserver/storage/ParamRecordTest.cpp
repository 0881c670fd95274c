/*
 * Checks how parameter records are inserted, updated and deleted under optimistic locking: a write
 * carries the values originally read, and applies only if one row still holds them. Most tests
 * insert the fixture's sample, read it back as the original, derive an edit from it and then
 * compare the whole stored record with what should have survived. Competing writers are played by
 * a second connection, by threads, by killed child processes or simply by an earlier update
 * through the same repository. A lost race is normally an outcome, while bad values, a moved key
 * and twin rows are exceptions.
 */
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/ParamRecord.h"
#include "appserver/storage/Schema.h"
#include "appserver/storage/StorageError.h"
#include "tests/appserver/storage/ParamRecordFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace appsv::storage;
using appsv::testing::StorageTest;

namespace {
// Every repository here is built with this author. It is separate from the record's own MODIFIER
// field, which the edits set themselves.
const ChangeAuthor kAuthor { "USER01", "WOPI27", "storage test" };
}

namespace {

class ParamRecordTest : public appsv::testing::ParamRecordTestBase {
protected:
    // The client's edit: options switched, audit fields stamped.
    static ParamRecord Edited(const ParamRecord& original, const char* modifier)
    {
        // The edit works on a copy, because Update needs the untouched original beside the changed
        // record.
        ParamRecord changed = original;
        changed.Set("MB002", "Y");
        changed.Set("MODIFIER", modifier);
        changed.Set("MODI_DATE", "20260105120000000");
        // FLAG counts edits and wraps below 1000: 41 becomes 42, and 999 becomes 0. It is cast
        // back to double because the column holds a float, and an integer would be another type of
        // value.
        changed.Set("FLAG", static_cast<double>((static_cast<int>(original.Get("FLAG").AsFloat()) + 1) % 1000));
        return changed;
    }
};

TEST_P(ParamRecordTest, RecordsRoundTripWithEveryField)
{
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), kAuthor);
    ParamRecord record = Sample();
    // Text fields of the size 255 are filled to the last byte, so a column that cuts or refuses
    // its full declared length shows up in the comparison below.
    for (const plat::TRecordColumn& field : DeclaredTable("WOPMB").Columns)
        if (field.Kind == plat::TColumnKind::Text && field.Size == 255)
            record.Set(field.Name, std::string(255, 'x'));
    records.Insert(record);
    std::vector<ParamRecord> read = records.ForCompany("C1");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], record);
    // The number must come back as a float and not as an integer or text, since later updates
    // compare it with the stored value.
    EXPECT_EQ(read[0].Get("FLAG").Type(), ValueType::Float);
    EXPECT_TRUE(read[0].Get("UDF51").IsNull());
    EXPECT_TRUE(records.ForCompany("C2").empty());
}

TEST_P(ParamRecordTest, WritesCheckTypeAndSize)
{
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), kAuthor);
    struct Bad {
        const char* Field;
        Value Given;
    };
    // Each case breaks one rule in an otherwise good record: too many bytes for the field, or a
    // value of the wrong type. The date has 18 characters where the sample's has 17, and the text
    // is 256 long, one more than the 255 tested above.
    const Bad cases[] = {
        { "MB001", "YN" }, // one byte only
        { "MB001", "\xCA\xC7" }, // a GB character is two bytes
        { "CREATE_DATE", "202601010800000001" },
        { "UDF01", std::string(256, 'x') },
        { "FLAG", "1" },
        { "MB002", 1 },
    };
    for (const Bad& bad : cases) {
        ParamRecord record = Sample();
        // Set takes the bad value without complaint; the check belongs to Insert, which is why
        // only that call stands inside the try.
        record.Set(bad.Field, bad.Given);
        try {
            records.Insert(record);
            ADD_FAILURE() << bad.Field << " accepted " << bad.Given.Describe();
        } catch (const StorageError& error) {
            EXPECT_EQ(error.Kind(), StorageErrorKind::Constraint);
            // The message has to name the offending field, as the error kind alone does not tell
            // which of a record's many values was refused.
            EXPECT_NE(std::string(error.what()).find(bad.Field), std::string::npos) << error.what();
        }
    }
    // A refused insert must leave no row behind, not even one with the bad field missing.
    EXPECT_TRUE(records.ForCompany("C1").empty());
    EXPECT_THROW(Sample().Get("MB003"), StorageError);
}

TEST_P(ParamRecordTest, StaleUpdateReportsRowChanged)
{
    ParamRecordRepository first(*db, DeclaredTable("WOPMB"), kAuthor);
    first.Insert(Sample());
    auto otherConnection = Open();
    ParamRecordRepository second(*otherConnection, DeclaredTable("WOPMB"), kAuthor);

    // Both sides read the same version before either writes, which is the situation the original
    // values are there to detect.
    ParamRecord readByA = first.ForCompany("C1").at(0);
    ParamRecord readByB = second.ForCompany("C1").at(0);
    ParamRecord changeA = Edited(readByA, "USER01");
    EXPECT_EQ(first.Update(readByA, changeA), ApplyOutcome::Applied);

    ParamRecord changeB = Edited(readByB, "USER02");
    // B also changes a field that A left alone. The refusal must cover the whole edit, so MB001
    // stays Y and is not merged into A's record.
    changeB.Set("MB001", "N");
    EXPECT_EQ(second.Update(readByB, changeB), ApplyOutcome::RowChanged);
    EXPECT_EQ(second.Delete(readByB), ApplyOutcome::RowChanged);

    std::vector<ParamRecord> now = second.ForCompany("C1");
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0], changeA); // the first change is kept whole
    EXPECT_EQ(now[0].Get("FLAG"), Value(42.0));
}

TEST_P(ParamRecordTest, OfConcurrentAppliesExactlyOneWins)
{
    ParamRecordRepository(*db, DeclaredTable("WOPMB"), kAuthor).Insert(Sample());
    ParamRecord original = ParamRecordRepository(*db, DeclaredTable("WOPMB"), kAuthor).ForCompany("C1").at(0);
    constexpr int clients = 4;
    // The writers have to queue for the database, so the wait for a lock is raised to a minute. It
    // is set before the threads start because each of them opens its own connection.
    m_config.BusyTimeoutMs = 60000;
    // Outcomes start as RowChanged so that a thread which throws is never counted as a winner.
    // Each thread writes only its own element of the two vectors, so they need no lock.
    std::vector<ApplyOutcome> outcomes(clients, ApplyOutcome::RowChanged);
    std::vector<std::string> failures(clients);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            try {
                auto connection = Open();
                ParamRecordRepository records(*connection, DeclaredTable("WOPMB"), kAuthor);
                Transaction apply(*connection);
                // All threads present the same original, and each edit names another modifier,
                // USER00 to USER03, so that the stored record tells who won.
                outcomes[c] = records.Update(original, Edited(original, ("USER0" + std::to_string(c)).c_str()));
                apply.Commit();
            } catch (const std::exception& error) {
                failures[c] = error.what();
            }
        });
    }
    // The results may be read only after all threads have been joined.
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& failure : failures)
        EXPECT_EQ(failure, "");
    int winners = 0, winner = -1;
    for (int c = 0; c < clients; ++c)
        if (outcomes[c] == ApplyOutcome::Applied) {
            ++winners;
            winner = c;
        }
    ASSERT_EQ(winners, 1);
    ParamRecord now = ParamRecordRepository(*db, DeclaredTable("WOPMB"), kAuthor).ForCompany("C1").at(0);
    // The surviving modifier must belong to the thread that was told Applied. FLAG could not show
    // this, as every edit computes the same 42 from the original 41.
    EXPECT_EQ(now.Get("MODIFIER"), Value("USER0" + std::to_string(winner)));
    EXPECT_EQ(now.Get("FLAG"), Value(42.0));
}

// Runs `work` in a child process that is killed (SIGKILL) as soon as it returns.
void RunThenDie(const std::function<void()>& work)
{
    // The child gets a copy of this process, open connections included, so the work passed in
    // opens a connection of its own instead of using the parent's.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // An exception must not travel up into the child's copy of the test runner. _exit ends the
        // child at once, without exit handlers or a second test report.
        try {
            work();
        } catch (...) {
            _exit(3);
        }
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    // Only death by SIGKILL counts as success. A child that threw exits with 3, which Linux
    // reports here as the raw status 768 (3 times 256).
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

TEST_P(ParamRecordTest, ProcessKilledMidApplyLeavesNoPartialChange)
{
    ParamRecordRepository(*db, DeclaredTable("WOPMB"), kAuthor).Insert(Sample());
    ParamRecord original = ParamRecordRepository(*db, DeclaredTable("WOPMB"), kAuthor).ForCompany("C1").at(0);
    RunThenDie([&] {
        auto connection = Open();
        ParamRecordRepository records(*connection, DeclaredTable("WOPMB"), kAuthor);
        // Begin has no matching Commit, so neither the update nor the added twin may be visible
        // afterwards: the parent must find exactly the one original record.
        connection->Begin();
        records.Update(original, Edited(original, "USER01"));
        records.Insert(Sample());
    });
    EXPECT_EQ(ParamRecordRepository(*db, DeclaredTable("WOPMB"), kAuthor).ForCompany("C1"), std::vector<ParamRecord> { original });

    // The counterpart: here Update runs without a transaction of the caller, so it must have
    // committed by itself when it returns, and the kill that follows cannot take the change back.
    ParamRecord committed = Edited(original, "USER02");
    RunThenDie([&] {
        auto connection = Open();
        ParamRecordRepository(*connection, DeclaredTable("WOPMB"), kAuthor).Update(original, committed);
    });
    EXPECT_EQ(ParamRecordRepository(*db, DeclaredTable("WOPMB"), kAuthor).ForCompany("C1"), std::vector<ParamRecord> { committed });
    if (GetParam() == Backend::SQLite) {
        EXPECT_EQ(db->Query("PRAGMA integrity_check").Rows.at(0).At(0), Value("ok"));
    }
}

TEST_P(ParamRecordTest, AnyChangedOriginalValueCountsAsChanged)
{
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), kAuthor);
    records.Insert(Sample());
    ParamRecord original = records.ForCompany("C1").at(0);
    // Someone changed a user field but not FLAG: the original values still tell.
    ParamRecord sneaky = original;
    // UDF62 goes from 2.5 to 3.5 while FLAG stays 41, so comparing FLAG alone would let the next
    // stale edit through.
    sneaky.Set("UDF62", 3.5);
    ASSERT_EQ(records.Update(original, sneaky), ApplyOutcome::Applied);
    EXPECT_EQ(records.Update(original, Edited(original, "USER01")), ApplyOutcome::RowChanged);
    EXPECT_EQ(records.ForCompany("C1").at(0), sneaky);
    // With the current values as its originals the delete goes through, so it was the stale values
    // that were refused and not the row.
    EXPECT_EQ(records.Delete(sneaky), ApplyOutcome::Applied);
    EXPECT_TRUE(records.ForCompany("C1").empty());
}

// A null original is matched as null: a value written over it meanwhile, or
// a null written over a value, is a change like any other, and an empty text
// is not a null.
TEST_P(ParamRecordTest, NullOriginalsFindTheirRowAndItsChanges)
{
    // Stored is the value the original is read with, and Meanwhile is what another writer puts
    // over it before the edit arrives.
    struct Case {
        const char* Column;
        Value Stored;
        Value Meanwhile;
    };
    const Case cases[] = {
        { "UDF02", Value(), Value("x") },
        { "UDF51", Value(), Value(1.5) },
        { "MB011", Value("Y"), Value() },
        { "UDF03", Value(""), Value() },
        { "UDF04", Value(), Value("") },
    };
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), kAuthor);
    records.Insert(Sample());
    for (const Case& c : cases) {
        // The cases share one record and each goes on from what the last one left, so the current
        // state has to be read afresh.
        ParamRecord stored = records.ForCompany("C1").at(0);
        ParamRecord set = stored;
        set.Set(c.Column, c.Stored);
        ASSERT_EQ(records.Update(stored, set), ApplyOutcome::Applied) << c.Column;
        const ParamRecord original = records.ForCompany("C1").at(0);
        ASSERT_EQ(original.Get(c.Column), c.Stored) << c.Column;
        ParamRecord meanwhile = original;
        meanwhile.Set(c.Column, c.Meanwhile);
        ASSERT_EQ(records.Update(original, meanwhile), ApplyOutcome::Applied) << c.Column;
        // Edited does not touch any of the columns in the cases, so the refusal can come only from
        // comparing the original value. For UDF02 the original is null and the row now holds x.
        EXPECT_EQ(records.Update(original, Edited(original, "USER01")), ApplyOutcome::RowChanged) << c.Column;
        EXPECT_EQ(records.ForCompany("C1").at(0), meanwhile) << c.Column;
        // The same edit made from the current values must succeed, which shows that a null among
        // the originals does not keep its row from being found.
        EXPECT_EQ(records.Update(meanwhile, Edited(meanwhile, "USER01")), ApplyOutcome::Applied) << c.Column;
    }
}

// An update sets only what the edit changed; every set of changed columns,
// more than the statements kept for them, must write exactly the edit, and
// an edit that changes nothing must still find a record changed meanwhile.
TEST_P(ParamRecordTest, EverySetOfChangedColumnsWritesExactlyTheEdit)
{
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), kAuthor);
    records.Insert(Sample());
    const std::vector<plat::TRecordColumn>& columns = DeclaredTable("WOPMB").Columns;
    // Derives a value from the round number: round 1 writes B or 1.0, round 26 writes A or 26.0. A
    // single character fits the shortest text fields as well as the long ones.
    auto changeOf = [&](ParamRecord& record, std::size_t column, int round) {
        const plat::TRecordColumn& field = columns[column];
        if (field.Kind == plat::TColumnKind::Float)
            record.Set(field.Name, static_cast<double>(round));
        else
            record.Set(field.Name, std::string(static_cast<std::size_t>(std::min(field.Size, 1)), 'A' + round % 26));
    };
    int round = 0;
    // Walks through pairs of columns and stops after 80 updates, each with its own set of changed
    // columns. Both loops test the limit, since the inner one can reach it in the middle of a row
    // of pairs.
    for (std::size_t first = 0; first < columns.size() && round < 80; ++first) {
        for (std::size_t second = first + 1; second < columns.size() && round < 80; ++second) {
            // COMPANY is the key, which an update must not change, so pairs with it are passed
            // over before they count as a round.
            if (columns[first].Name == "COMPANY" || columns[second].Name == "COMPANY")
                continue;
            const ParamRecord original = records.ForCompany("C1").at(0);
            ParamRecord changed = original;
            // The round is advanced once per pair, so both columns get values of the same round.
            changeOf(changed, first, ++round);
            changeOf(changed, second, round);
            ASSERT_EQ(records.Update(original, changed), ApplyOutcome::Applied) << columns[first].Name << ", "
                                                                               << columns[second].Name;
            // Comparing whole records catches both a changed column that was not written and a
            // neighbour that was written by mistake.
            ASSERT_EQ(records.ForCompany("C1").at(0), changed) << columns[first].Name << ", " << columns[second].Name;
        }
    }
    // Makes sure the loops really reached 80 rounds; a table with too few columns would otherwise
    // pass with less tested.
    ASSERT_EQ(round, 80);

    const ParamRecord now = records.ForCompany("C1").at(0);
    ParamRecord meanwhile = now;
    meanwhile.Set("UDF03", "meanwhile");
    ASSERT_EQ(records.Update(now, meanwhile), ApplyOutcome::Applied);
    // Original and edit are equal here, so there is no column to set, yet the row must still be
    // compared. Answering Applied without looking would hide the change of UDF03.
    EXPECT_EQ(records.Update(now, now), ApplyOutcome::RowChanged);
    EXPECT_EQ(records.ForCompany("C1").at(0), meanwhile);
}

// The update does not set the key: one that would move the record to
// another company is refused and changes nothing, and the original key must
// still match.
TEST_P(ParamRecordTest, UpdateKeepsTheKey)
{
    // The second company exists, so the refusal cannot be put down to an unknown company.
    AccountRepository(*db).AddCompany({ "C2", "Other", "C2DB" });
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), kAuthor);
    records.Insert(Sample());
    const ParamRecord original = records.ForCompany("C1").at(0);
    ParamRecord moved = Edited(original, "USER01");
    moved.Set("COMPANY", "C2");
    try {
        records.Update(original, moved);
        FAIL() << "the record was moved to another company";
    } catch (const StorageError& error) {
        // Moving a record is a wrong call by the program and not a lost race, hence an exception
        // of kind Usage instead of RowChanged.
        EXPECT_EQ(error.Kind(), StorageErrorKind::Usage) << error.what();
    }
    // Here the original and the edit agree on C2, so nothing is being moved. The values match the
    // stored row except for the key, and that alone must keep the update from finding it.
    ParamRecord elsewhere = original;
    elsewhere.Set("COMPANY", "C2");
    EXPECT_EQ(records.Update(elsewhere, Edited(elsewhere, "USER01")), ApplyOutcome::RowChanged);
    EXPECT_TRUE(records.ForCompany("C2").empty());
    EXPECT_EQ(records.ForCompany("C1"), std::vector<ParamRecord> { original });
}

TEST_P(ParamRecordTest, FlagWrapsAndNullsCompare)
{
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), kAuthor);
    ParamRecord record = Sample();
    // The last value before the wrap: (999 + 1) % 1000 gives 0, which must be stored and read as
    // an ordinary number and not as a null.
    record.Set("FLAG", 999.0);
    record.Set("MB011", Value()); // a null original value still finds its row
    records.Insert(record);
    ParamRecord original = records.ForCompany("C1").at(0);
    ParamRecord changed = Edited(original, "USER01");
    EXPECT_EQ(changed.Get("FLAG"), Value(0.0));
    EXPECT_EQ(records.Update(original, changed), ApplyOutcome::Applied);
    EXPECT_EQ(records.ForCompany("C1").at(0).Get("FLAG"), Value(0.0));
}

TEST_P(ParamRecordTest, UpdateInsideTheCallersTransaction)
{
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), kAuthor);
    records.Insert(Sample());
    ParamRecord original = records.ForCompany("C1").at(0);
    {
        // The block ends without Commit, and leaving it rolls back. An update that committed on
        // its own would survive this and fail the comparison below.
        Transaction apply(*db);
        EXPECT_EQ(records.Update(original, Edited(original, "USER01")), ApplyOutcome::Applied);
        EXPECT_TRUE(db->InTransaction()); // the repository left the caller's transaction open
    } // not committed: the apply is undone
    EXPECT_EQ(records.ForCompany("C1").at(0), original);
}

TEST_P(ParamRecordTest, TwinRowsAreNeverBothChanged)
{
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), kAuthor);
    records.Insert(Sample());
    records.Insert(Sample());
    ParamRecord original = records.ForCompany("C1").at(0);
    // Two identical rows both match the originals, so the update cannot tell which one is meant.
    // It throws, and a write already made to either row has to be undone.
    EXPECT_THROW(records.Update(original, Edited(original, "USER01")), StorageError);
    for (const ParamRecord& record : records.ForCompany("C1"))
        EXPECT_EQ(record, original);
}

// Asked to, a row that no longer holds its originals fails the caller's
// transaction instead of being reported, at the latest at its commit, so
// that nothing of the apply stays, its history included.
TEST_P(ParamRecordTest, AChangedRowCanFailTheTransaction)
{
    const struct {
        const char* Name;
        int Rows; // records holding the originals
        bool Stale; // the record was changed after it was read
        bool Delete;
        std::string_view Code; // empty: applied
    } cases[] = {
        { "update as read", 1, false, false, "" },
        { "delete as read", 1, false, true, "" },
        { "update of a changed record", 1, true, false, kRowChangedCode },
        { "delete of a changed record", 1, true, true, kRowChangedCode },
        { "update of twin records", 2, false, false, kSeveralRowsCode },
        { "delete of twin records", 2, false, true, kSeveralRowsCode },
    };
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), kAuthor);
    HistoryQuery ofC1;
    ofC1.RecordKey = "C1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case starts without records. The history is not cleared, so its entries are
        // counted as a difference from the number taken before the apply.
        db->Execute("DELETE FROM WOPMB");
        for (int i = 0; i < c.Rows; ++i)
            records.Insert(Sample());
        const ParamRecord original = records.ForCompany("C1").at(0);
        if (c.Stale) {
            ASSERT_EQ(records.Update(original, Edited(original, "USER02")), ApplyOutcome::Applied);
        }
        // Taken after the stale edit, since that edit was committed and must survive the failed
        // apply.
        const std::vector<ParamRecord> before = records.ForCompany("C1");
        const std::size_t history = ChangeHistory(*db).Entries(ofC1).size();
        std::string code;
        try {
            // The transaction lives inside the try block, so an exception has already rolled it
            // back when the handler runs and the connection is free for the checks that follow.
            Transaction apply(*db);
            // Applied is expected even for a stale record: the call either throws at once or
            // answers Applied and leaves the failure to the commit.
            EXPECT_EQ(c.Delete ? records.Delete(original, ChangedRow::FailsTransaction)
                               : records.Update(original, Edited(original, "USER01"), ChangedRow::FailsTransaction),
                ApplyOutcome::Applied);
            apply.Commit();
        } catch (const StorageError& e) {
            EXPECT_EQ(e.Kind(), StorageErrorKind::RowCount);
            // The code is set only here, so it stays empty when the apply went through, which is
            // what the first two cases expect.
            code = e.EngineCode();
        }
        EXPECT_EQ(code, c.Code);
        EXPECT_FALSE(db->InTransaction());
        const std::vector<ParamRecord> after = records.ForCompany("C1");
        const std::size_t added = ChangeHistory(*db).Entries(ofC1).size() - history;
        if (!c.Code.empty()) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(added, 0u);
        } else if (c.Delete) {
            EXPECT_TRUE(after.empty());
            // The history of a delete need only grow; the exact count is checked for the update,
            // whose changed fields are known.
            EXPECT_GT(added, 0u);
        } else {
            EXPECT_EQ(after, std::vector<ParamRecord>{ Edited(original, "USER01") });
            EXPECT_EQ(added, 4u); // MB002, MODIFIER, MODI_DATE and FLAG
        }
    }
}

APPSV_STORAGE_BACKENDS(ParamRecordTest);

} // namespace
