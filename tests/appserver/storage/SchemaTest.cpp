/*
 * Takes databases with no schema, at versions 3 and 4 and at a version newer than the code knows,
 * and checks what an upgrade does to them. The fixture hands over `db` without a schema, so a test
 * first brings up the tables it needs. The tests that start from an old version write rows there,
 * upgrade, reopen the connection and compare what they read back. Constraints are probed with raw
 * statements through Execute, so that the refusal comes from the database and not from a
 * repository.
 */
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/ChangeHistory.h"
#include "appserver/storage/DeclaredStatements.h"
#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/ParamRecord.h"
#include "appserver/storage/Schema.h"
#include "appserver/storage/StorageError.h"
#include "tests/appserver/storage/StorageFixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace appsv::storage;
using appsv::testing::StorageTest;

namespace {

class SchemaTest : public StorageTest { };

TEST_P(SchemaTest, UpgradeIsIdempotent)
{
    // Version 0 stands for a database without a schema; RequireCurrent throws on it instead of
    // upgrading.
    EXPECT_EQ(Schema::CurrentVersion(*db), 0);
    EXPECT_THROW(Schema::RequireCurrent(*db), StorageError);
    EXPECT_EQ(Schema::Upgrade(*db), Schema::KnownVersion());
    EXPECT_EQ(Schema::Upgrade(*db), Schema::KnownVersion());
    // The third upgrade runs on a new connection, so it must find the version in the database and
    // not in something the first connection remembers.
    EXPECT_EQ(Schema::Upgrade(*Open()), Schema::KnownVersion());
    Result versions = db->Query("SELECT version, description FROM schema_version ORDER BY version");
    // One row per version: an upgrade that applied its steps again would leave more rows than
    // KnownVersion().
    ASSERT_EQ(versions.Rows.size(), static_cast<std::size_t>(Schema::KnownVersion()));
    EXPECT_EQ(versions.Rows[0].Integer("VERSION"), 1);
    EXPECT_FALSE(versions.Rows[0].Text("DESCRIPTION").empty());
    Schema::RequireCurrent(*db);
}

// A schema script is part of the caller's transaction even when it is the
// transaction's first statement.
TEST_P(SchemaTest, SchemaScriptsRollBackWithTheirTransaction)
{
    {
        // Nothing commits this transaction, so the end of the block rolls it back together with
        // the tables the script made.
        Transaction transaction(*db);
        Schema::UpgradeDeclaredTables(*db, {});
    }
    // A new connection sees committed state alone, so the query must fail for want of the table.
    EXPECT_THROW(Open()->Query("SELECT * FROM declared_table"), StorageError);
}

TEST_P(SchemaTest, NewerDatabaseIsRefusedAndLeftAlone)
{
    Schema::Upgrade(*db);
    // One above the newest known version: if that were 9, the row would claim 10. The row alone
    // makes the database count as newer, as the last check of CurrentVersion shows.
    const int future = Schema::KnownVersion() + 1;
    db->Execute("INSERT INTO schema_version (version, description, applied_at) VALUES (?, ?, ?)",
        { future, "from a newer server", "20990101000000000" });
    // The message must hold both the word "newer" and the version number. ADD_FAILURE does not end
    // the test, so RequireCurrent is still tried when Upgrade wrongly succeeds.
    auto expectRefused = [&](const char* what, auto&& call) {
        try {
            call();
            ADD_FAILURE() << what << " accepted a schema of version " << future;
        } catch (const StorageError& error) {
            EXPECT_EQ(error.Kind(), StorageErrorKind::Schema);
            EXPECT_NE(std::string(error.what()).find("newer"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(std::to_string(future)), std::string::npos) << error.what();
        }
    };
    expectRefused("Upgrade", [&] { Schema::Upgrade(*db); });
    expectRefused("RequireCurrent", [&] { Schema::RequireCurrent(*db); });
    // A refused upgrade must not have written a version of its own.
    EXPECT_EQ(Schema::CurrentVersion(*db), future);
}

TEST_P(SchemaTest, ParameterTableMatchesTheRecordLayout)
{
    Schema::Upgrade(*db);
    // A query without rows still reports its columns, so the layout can be compared without
    // storing a record.
    Result empty = db->Query("SELECT * FROM WOPMB");
    std::vector<std::string> expected;
    for (const plat::TRecordColumn& field : DeclaredTable("WOPMB").Columns)
        expected.push_back(field.Name);
    // Compares order as well as names, since the values of a record are matched to its columns by
    // position.
    EXPECT_EQ(*empty.Columns, expected);
    EXPECT_EQ(expected.size(), 34u);
    EXPECT_EQ(expected[9], "FLAG");
}

TEST_P(SchemaTest, ForeignKeysAreEnforced)
{
    Schema::Upgrade(*db);
    try {
        // SQLite checks foreign keys only on connections that switch the check on, so this also
        // covers how the connection is opened.
        db->Execute("INSERT INTO USER_COMPANY (USER_ID, COMPANY_ID) VALUES (?, ?)", { "NOBODY", "NOWHERE" });
        FAIL() << "a membership of unknown user and company was stored";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Kind(), StorageErrorKind::Constraint) << error.what();
    }
}

// Versions 4 and 7 build SQLite's history table anew: what an older server
// wrote must come through whole, still refusing changes and unknown kinds,
// numbered as before, with new entries after the old ones.
TEST_P(SchemaTest, AnUpgradeFromVersion3KeepsTheHistory)
{
    ASSERT_EQ(Schema::UpgradeTo(*db, 3), 3);
    const ChangeAuthor author { "USER01", "WOPI27", "daemon A" };
    // Two columns for each change, so one call of `record` adds two history rows.
    const std::string_view columns[] = { "MB001", "FLAG" };
    // Takes `db` by reference, so the call made after the reopening below writes through the new
    // connection. FLAG goes from 1 to 2 each time; only MB001 varies.
    auto record = [&](std::string_view key, const Value& before, const Value& after) {
        Transaction transaction(*db);
        const Value befores[] = { before, Value(1.0) };
        const Value afters[] = { after, Value(2.0) };
        ChangeHistory(*db).RecordChange("WOPMB", key, ChangeKind::Update, columns, befores, afters, author);
        transaction.Commit();
    };
    record("C1", Value("N"), Value("Y"));
    // A null old value has to come through the rebuilt table as null.
    record("C2", Value(), Value("N"));
    const auto all = [&] {
        return db->Query("SELECT HISTORY_ID, RECORD_KEY, COLUMN_NAME, OLD_VALUE, NEW_VALUE FROM CHANGE_HISTORY "
                         "ORDER BY HISTORY_ID");
    };
    const Result before = all();
    ASSERT_EQ(before.Rows.size(), 4u);

    EXPECT_EQ(Schema::Upgrade(*db), Schema::KnownVersion());
    db = Open(); // as a server that starts on the upgraded database: nothing prepared for the old columns
    const Result after = all();
    ASSERT_EQ(after.Rows.size(), before.Rows.size());
    // Cell by cell, HISTORY_ID included, which is what proves that the numbering was kept.
    for (std::size_t i = 0; i < before.Rows.size(); ++i) {
        for (std::size_t c = 0; c < before.Columns->size(); ++c) {
            EXPECT_EQ(after.Rows[i].At(c), before.Rows[i].At(c)) << "row " << i << ", column " << c;
        }
    }

    EXPECT_THROW(db->Execute("UPDATE CHANGE_HISTORY SET NEW_VALUE = 'X'"), StorageError);
    // Near misses of the valid "U": wrong case, empty, too long, and with a trailing space, which
    // a comparison that ignores padding would let through.
    for (const char* kind : { "X", "u", "", "UU", "U " }) {
        EXPECT_THROW(db->Execute("INSERT INTO CHANGE_HISTORY (CHANGED_AT, TABLE_NAME, RECORD_KEY, CHANGE_KIND, "
                                 "COLUMN_NAME, USER_ID, SERVED_BY) VALUES ('t', 'WOPMB', 'C1', ?, 'MB001', 'U', 'd')",
                         { kind }),
            StorageError)
            << "kind '" << kind << "'";
    }
    // The kind is valid here and the key has 11 bytes, so the key's length is what must be
    // refused.
    EXPECT_THROW(db->Execute("INSERT INTO CHANGE_HISTORY (CHANGED_AT, TABLE_NAME, RECORD_KEY, CHANGE_KIND, "
                             "COLUMN_NAME, USER_ID, SERVED_BY) VALUES ('t', 'WOPMB', 'C1234567890', 'U', 'MB001', "
                             "'U', 'd')"),
        StorageError);
    record("C1", Value("Y"), Value("N"));
    const Result grown = all();
    ASSERT_EQ(grown.Rows.size(), 6u);
    // Row 4 is the first new entry and row 3 the last old one; numbering that started again after
    // the rebuild would break this order.
    EXPECT_GT(grown.Rows[4].Integer("HISTORY_ID"), before.Rows[3].Integer("HISTORY_ID"));
    HistoryQuery query;
    query.RecordKey = "C1";
    // C1 was changed once before and once after the upgrade, two columns each time, which makes 4;
    // the two rows of C2 stay out.
    EXPECT_EQ(ChangeHistory(*db).Entries(query).size(), 4u);
}

// On SQLite the history keeps only the index its queries use, and no
// sequence row that every entry would rewrite.
TEST_P(SchemaTest, TheHistoryKeepsOnlyTheIndexesItsQueriesUse)
{
    Schema::Upgrade(*db);
    const bool sqlite = GetParam() == Backend::SQLite;
    // Indexes that the database makes by itself for keys are left out. upper() evens out the
    // names, as PostgreSQL folds unquoted ones to lower case.
    const Result indexes = sqlite
        ? db->Query("SELECT upper(name) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CHANGE_HISTORY' "
                    "AND name NOT LIKE 'sqlite_autoindex%'")
        : db->Query("SELECT upper(indexname) FROM pg_indexes WHERE tablename = 'change_history' "
                    "AND indexname NOT LIKE '%pkey'");
    std::set<std::string> names;
    for (const Row& row : indexes.Rows)
        names.insert(row.At(0).AsText());
    const std::set<std::string> expected = sqlite ? std::set<std::string> { "CHANGE_HISTORY_TIME" }
                                                  : std::set<std::string> { "CHANGE_HISTORY_KEY", "CHANGE_HISTORY_TIME" };
    EXPECT_EQ(names, expected);
    if (sqlite) {
        Transaction transaction(*db);
        const std::string_view column[] = { "MB001" };
        const Value before[] = { Value("N") };
        const Value after[] = { Value("Y") };
        ChangeHistory(*db).RecordChange("WOPMB", "C1", ChangeKind::Update, column, before, after, { "U", "P", "d" });
        transaction.Commit();
        // SQLite keeps a row here for an AUTOINCREMENT table once something was inserted. No row
        // after a committed insert shows that the history is numbered without it.
        EXPECT_TRUE(db->Query("SELECT name FROM sqlite_sequence WHERE name = 'CHANGE_HISTORY'").Rows.empty());
    }
}

// Version 5 moves PostgreSQL's size checks of the parameter record into
// domains: a record an older server stored reads back the same, and the
// database itself, not only the server's own check, still refuses a value
// one byte too long in every sized column and takes one that fits.
TEST_P(SchemaTest, AnUpgradeFromVersion4KeepsTheRecordAndItsSizes)
{
    ASSERT_EQ(Schema::UpgradeTo(*db, 4), 4);
    AccountRepository(*db).AddCompany({ "C1", "Company", "C1DB" });
    const ChangeAuthor author { "USER01", "WOPI27", "test" };
    ParamRecord record = ParamRecordRepository(*db, DeclaredTable("WOPMB"), author).NewRecord();
    record.Set("MB001", "Y");
    record.Set("COMPANY", "C1");
    record.Set("FLAG", 7.0);
    record.Set("UDF12", std::string(255, 'z'));
    ParamRecordRepository(*db, DeclaredTable("WOPMB"), author).Insert(record);

    EXPECT_EQ(Schema::Upgrade(*db), Schema::KnownVersion());
    db = Open(); // as a server that starts on the upgraded database: nothing prepared for the old columns
    ParamRecordRepository records(*db, DeclaredTable("WOPMB"), author);
    EXPECT_EQ(records.ForCompany("C1"), std::vector<ParamRecord> { record });
    const std::vector<plat::TRecordColumn>& columns = DeclaredTable("WOPMB").Columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const plat::TRecordColumn& column = columns[i];
        // COMPANY is passed over because `write` finds the record by company C1; once overwritten,
        // the next lookup would come back empty.
        if (column.Kind != plat::TColumnKind::Text || column.Name == "COMPANY")
            continue;
        // The server's narrow update of this one column, past its own check.
        const auto write = [&](std::size_t bytes) {
            std::vector<bool> set(columns.size());
            set[i] = true;
            std::vector<bool> nullOriginals(columns.size());
            // Once the process has used up the kept narrow texts, the update
            // sets every column: it says which in `set`.
            const Sql update = DeclaredTableStatements(DeclaredTable("WOPMB"))->UpdateOf(set, nullOriginals);
            // Read again on each call, because earlier writes have changed the record and the
            // statement needs its present values.
            const ParamRecord stored = records.ForCompany("C1").at(0);
            // First the new values of the columns in `set`, in column order, then all stored
            // values. With one column set and 34 in the table that makes 35 parameters.
            Params params;
            for (std::size_t j = 0; j < columns.size(); ++j)
                if (set[j])
                    params.push_back(j == i ? Value(std::string(bytes, 'x')) : stored.Values()[j]);
            params.insert(params.end(), stored.Values().begin(), stored.Values().end());
            return db->Execute(update, params);
        };
        // A value of exactly the column's size must change one row; one byte more must fail in the
        // database itself.
        EXPECT_EQ(write(static_cast<std::size_t>(column.Size)), 1) << column.Name;
        try {
            write(static_cast<std::size_t>(column.Size) + 1);
            ADD_FAILURE() << column.Name << " took " << column.Size + 1 << " bytes";
        } catch (const StorageError& error) {
            EXPECT_EQ(error.Kind(), StorageErrorKind::Constraint) << column.Name << ": " << error.what();
        }
    }
}

APPSV_STORAGE_BACKENDS(SchemaTest);

} // namespace
