/*
 * Runs the storage layer's connection against real databases and pins down what callers may rely
 * on whichever engine is behind it: exact values, parameters that stay data, typed errors, and
 * transactions that leave nothing behind unless committed. Most tests build a small SCRATCH table,
 * write through the fixture's `db` and read back with Fetch and Count. Where it matters that
 * something was really committed, a second connection from Open() looks at it. The last tests go
 * through the repositories, which need the full schema from UpgradeSchema instead.
 */
#include "appserver/storage/ConditionRepository.h"
#include "appserver/storage/Connection.h"
#include "appserver/storage/LookupRepository.h"
#include "appserver/storage/Schema.h"
#include "appserver/storage/StorageError.h"
#include "tests/appserver/storage/StorageFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace appsv::storage;
using appsv::testing::StorageTest;

namespace {

class ConnectionTest : public StorageTest {
protected:
    // Each test calls this itself, since some work on the real schema or need no table. T is bytea
    // on PostgreSQL because its text type refuses bytes that are invalid in the database's
    // encoding, and the tests store such bytes.
    void CreateScratch()
    {
        if (GetParam() == Backend::SQLite)
            db->Execute("CREATE TABLE SCRATCH (ID INTEGER PRIMARY KEY, T TEXT, I INTEGER, F REAL)");
        else
            db->Execute("CREATE TABLE SCRATCH (ID bigint PRIMARY KEY, T bytea, I bigint, F double precision)");
    }

    // Expects exactly one row with the id. The expectation does not stop the test, so with no row
    // the at(0) after it is what ends it.
    Row Fetch(Connection& connection, std::int64_t id)
    {
        Result result = connection.Query("SELECT ID, T, I, F FROM SCRATCH WHERE ID = ?", { id });
        EXPECT_EQ(result.Rows.size(), 1u);
        return result.Rows.at(0);
    }

    // Takes the connection as an argument so that a test can count as its own session or as
    // another one, which sees committed rows only.
    std::int64_t Count(Connection& connection)
    {
        return connection.Query("SELECT count(*) FROM SCRATCH").Rows.at(0).At(0).AsInteger();
    }
};

TEST_P(ConnectionTest, ColumnsKeepTheirTypes)
{
    CreateScratch();
    // The largest 64-bit integer, 9223372036854775807, would come back changed if it passed
    // through a double or a 32-bit integer on the way.
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    db->Execute("INSERT INTO SCRATCH (ID, T, I, F) VALUES (?, ?, ?, ?)", { 1, "abc", big, 0.1 });
    db->Execute("INSERT INTO SCRATCH (ID, T, I, F) VALUES (?, ?, ?, ?)", { 2, Value(), Value(), Value() });
    db->Execute("INSERT INTO SCRATCH (ID, T, I, F) VALUES (?, ?, ?, ?)", { 3, "", -5, -1e300 });

    Row one = Fetch(*db, 1);
    EXPECT_EQ(one.At("t"), Value("abc")); // names match without regard to case
    EXPECT_EQ(one.At("I"), Value(big));
    EXPECT_EQ(one.At("F"), Value(0.1));
    Row two = Fetch(*db, 2);
    for (const char* column : { "T", "I", "F" })
        EXPECT_TRUE(two.IsNull(column)) << column;
    // Text of a null column reads as empty, so only IsNull tells row 2 from row 3, whose T really
    // is empty.
    EXPECT_EQ(two.Text("T"), "");
    Row three = Fetch(*db, 3);
    EXPECT_EQ(three.At("T"), Value("")); // empty text is not null
    EXPECT_EQ(three.Integer("I"), -5);
    EXPECT_EQ(three.Float("F"), -1e300);
    EXPECT_THROW(three.At("NOPE"), StorageError);
    // A typed getter does not convert: asking for the integer column as text is an error, as is a
    // column that does not exist.
    EXPECT_THROW(three.Text("I"), StorageError);
}

TEST_P(ConnectionTest, FloatsRoundTripExactly)
{
    CreateScratch();
    // The values include fractions without an exact binary form, the smallest denormal (5e-324)
    // and the largest finite double. A driver that passes floats as text with too few digits would
    // alter some of them.
    const double values[] = { 0.1, 1.0 / 3, 5e-324, 1.7976931348623157e308, -2.5, 123456789.125 };
    std::int64_t id = 0;
    for (double value : values)
        db->Execute("INSERT INTO SCRATCH (ID, F) VALUES (?, ?)", { ++id, value });
    id = 0;
    for (double value : values) {
        EXPECT_EQ(Fetch(*db, ++id).Float("F"), value);
        // The same double sent as a parameter must also equal the stored one inside the engine,
        // not just after reading it back.
        EXPECT_EQ(db->Query("SELECT ID FROM SCRATCH WHERE F = ?", { value }).Rows.size(), 1u) << value;
    }
}

TEST_P(ConnectionTest, HostileTextIsStoredLiterally)
{
    CreateScratch();
    // Besides quotes and comment signs, the texts hold placeholder marks of several dialects (`?`,
    // `$1`, `:name`, `@p`). These must not be counted or replaced when they stand in a value.
    const std::string hostile[] = {
        "'; DROP TABLE SCRATCH; --",
        "x' OR '1'='1",
        "\\'; DELETE FROM SCRATCH; \\",
        "$1 ? :name @p %s %_*",
        "\"quoted\" /* comment */ -- end",
    };
    std::int64_t id = 0;
    for (const std::string& text : hostile)
        db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { ++id, text });
    id = 0;
    for (const std::string& text : hostile)
        EXPECT_EQ(Fetch(*db, ++id).Text("T"), text);
    // All five rows are still there, so none of the DROP and DELETE texts was executed.
    EXPECT_EQ(Count(*db), 5);
    Result found = db->Query("SELECT ID FROM SCRATCH WHERE T = ?", { hostile[1] });
    ASSERT_EQ(found.Rows.size(), 1u); // compared as a value, not as SQL
    // Pasted into the SQL, `x' OR '1'='1` would have matched every row; as a value it matches only
    // the row it was stored in, id 2.
    EXPECT_EQ(found.Rows[0].Integer("ID"), 2);
}

TEST_P(ConnectionTest, CodePageBytesRoundTripExactly)
{
    CreateScratch();
    // Every byte value 1..255 (lead bytes without trail bytes, 0x80, 0xFF: not valid GB or UTF-8).
    std::string everyByte;
    // The loop starts at 1, so a zero byte is not covered here.
    for (int b = 1; b < 256; ++b)
        everyByte += static_cast<char>(b);
    // "设置工单系统参数" in GB, and Big5 bytes, which a GB-minded engine might mangle.
    const std::string gb = "\xC9\xE8\xD6\xC3\xB9\xA4\xB5\xA5\xCF\xB5\xCD\xB3\xB2\xCE\xCA\xFD";
    const std::string big5 = "\xB3\x5D\xB8\x6D\xA4\x75\xB3\xE6";
    const std::string texts[] = { everyByte, gb, big5, std::string(4000, '\xA1') };
    std::int64_t id = 0;
    for (const std::string& text : texts)
        db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { ++id, text });
    id = 0;
    for (const std::string& text : texts)
        EXPECT_EQ(Fetch(*db, ++id).Text("T"), text) << "text " << id;
    // Equality compares bytes, so GB keys find their rows.
    EXPECT_EQ(db->Query("SELECT ID FROM SCRATCH WHERE T = ?", { gb }).Rows.size(), 1u);
}

TEST_P(ConnectionTest, TextLimitsCountBytes)
{
    // COMPANY is a table of the real schema, whose length limits are under test, so SCRATCH would
    // not do.
    UpgradeSchema();
    // COMPANY_ID holds 10 bytes: five GB characters fit, six do not.
    const std::string five(10, '\xB0'), six(12, '\xB0');
    db->Execute("INSERT INTO COMPANY (COMPANY_ID, NAME, DB_NAME) VALUES (?, ?, ?)", { five, "", "A" });
    try {
        db->Execute("INSERT INTO COMPANY (COMPANY_ID, NAME, DB_NAME) VALUES (?, ?, ?)", { six, "", "B" });
        FAIL() << "an 11-byte key was stored";
    } catch (const StorageError& error) {
        // Callers tell errors apart by Kind, which is the same on both backends; the engine's own
        // code differs, so it is only required to be present.
        EXPECT_EQ(error.Kind(), StorageErrorKind::Constraint) << error.what();
        EXPECT_FALSE(error.EngineCode().empty());
    }
}

TEST_P(ConnectionTest, ParameterCountIsChecked)
{
    CreateScratch();
    auto statement = db->Prepare("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)");
    EXPECT_EQ(statement->ParamCount(), 2u);
    // One value and then three are offered for two placeholders. Both runs must be refused without
    // spoiling the statement, which goes on to insert two rows.
    EXPECT_THROW(statement->Run({ 1 }), StorageError);
    EXPECT_THROW(statement->Run({ 1, "a", "b" }), StorageError);
    statement->Run({ 1, "a" });
    statement->Run({ 2, "b" }); // a statement runs again with new values
    EXPECT_EQ(Count(*db), 2);
}

TEST_P(ConnectionTest, StatementsOutliveRollbacksAndTakeOtherTypes)
{
    CreateScratch();
    // Prepared before the first transaction and used after both, so the statement has to survive a
    // rollback of its own work and one caused by another statement's error.
    auto insert = db->Prepare("INSERT INTO SCRATCH (ID, T, I, F) VALUES (?, ?, ?, ?)");
    {
        Transaction transaction(*db);
        insert->Run({ 1, "a", 1, 1.5 });
    }
    {
        Transaction transaction(*db);
        EXPECT_THROW(db->Query("SELECT * FROM NO_SUCH_TABLE"), StorageError);
    }
    // Id 1 is free again only because the first block ended without Commit; had its row stayed,
    // this insert would fail on the primary key. The nulls also replace the text, integer and
    // float bound before.
    insert->Run({ 1, Value(), Value(), Value() });
    insert->Run({ 2, "b", 2, 7 }); // an integer for the float column this time
    EXPECT_EQ(Count(*db), 2);
    // The integer 7 bound for F must come back as the float 7.0, although the first run had bound
    // a float there.
    EXPECT_EQ(Fetch(*db, 2).At("F"), Value(7.0));
    EXPECT_TRUE(Fetch(*db, 1).IsNull("T"));
}

TEST_P(ConnectionTest, EngineErrorsCarryMessageAndCode)
{
    try {
        db->Query("SELECT * FROM NO_SUCH_TABLE");
        FAIL() << "query of a missing table succeeded";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string(error.what()).find("NO_SUCH_TABLE"), std::string::npos) << error.what();
        // The code is the engine's own, as a string: SQLite's general error 1, or PostgreSQL's
        // SQLSTATE 42P01 for an undefined table.
        EXPECT_EQ(error.EngineCode(), GetParam() == Backend::SQLite ? "1" : "42P01");
        EXPECT_STREQ(error.ClassName(), "EStorageError");
    }
}

TEST_P(ConnectionTest, TransactionRollsBackUnlessCommitted)
{
    CreateScratch();
    db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 1, "kept" });
    {
        Transaction transaction(*db);
        db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 2, "lost" });
        // The throw is caught by the macro, so the block ends normally and it is the Transaction's
        // destructor that rolls back. Row 2, whose insert had succeeded, goes too.
        EXPECT_THROW(db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 1, "duplicate" }), StorageError);
    } // the error leaves the transaction uncommitted: everything in it goes
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Count(*db), 1);
    {
        Transaction transaction(*db);
        db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 3, "committed" });
        transaction.Commit();
    }
    auto other = Open();
    // Read through a second connection, since `db` would see its own rows even uncommitted. Rows 1
    // and 3 make 2.
    EXPECT_EQ(Count(*other), 2);
    EXPECT_EQ(Fetch(*other, 3).Text("T"), "committed");
}

// The engines differ by themselves here: SQLite undoes just the failed insert and could still
// commit row 1, while PostgreSQL answers the COMMIT with a rollback but no error. The connection
// has to even this out, so that a caller who swallowed the first error still learns of the loss.
TEST_P(ConnectionTest, CommitAfterAFailedStatementRollsBack)
{
    CreateScratch();
    db->Begin();
    db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 1, "a" });
    EXPECT_THROW(db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 1, "b" }), StorageError);
    // Both backends void the whole transaction; a commit must not report success.
    EXPECT_THROW(db->Commit(), StorageError);
    // The refused commit also ends the transaction, so the caller owes no rollback and the
    // connection can be used at once.
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Count(*db), 0);
}

// A deferred statement may travel with the next one or with the commit: the
// next statement must see it, a rollback must drop it, and its failure must
// surface no later than the commit and leave nothing of the transaction.
TEST_P(ConnectionTest, DeferredStatementsJoinTheirTransaction)
{
    CreateScratch();
    db->ExecuteDeferred("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 9, "outside" }); // at once: no transaction
    EXPECT_EQ(Count(*Open()), 1);
    {
        Transaction transaction(*db);
        db->ExecuteDeferred("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 1, "a" });
        db->ExecuteDeferred("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 2, Value() });
        // Row 9 from before plus the deferred rows 1 and 2 make 3. The count has to run after the
        // deferred inserts on the same connection.
        EXPECT_EQ(Count(*db), 3) << "the next statement does not see the deferred ones";
        db->ExecuteDeferred("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 3, "c" });
        transaction.Commit();
    }
    // Row 3 had no statement after it, so it is the commit that must carry it: 9, 1, 2 and 3 make
    // 4.
    EXPECT_EQ(Count(*Open()), 4);
    {
        Transaction transaction(*db);
        db->ExecuteDeferred("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 4, "dropped" });
    }
    EXPECT_EQ(Count(*db), 4);
    {
        Transaction transaction(*db);
        db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 5, "lost" });
        // Whether the duplicate fails in ExecuteDeferred or only in Commit depends on the
        // backend's handling, so both calls stand inside the expectation.
        EXPECT_THROW(
            {
                db->ExecuteDeferred("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 1, "duplicate" });
                transaction.Commit();
            },
            StorageError);
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Count(*Open()), 4);
    // The connection is ready for the next transaction, also one that sends nothing.
    db->Begin();
    // Nothing was executed since Begin, and the commit must still succeed and leave the connection
    // free for the block below.
    db->Commit();
    {
        Transaction transaction(*db);
        db->ExecuteDeferred("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 6, "f" });
        transaction.Commit();
    }
    EXPECT_EQ(Fetch(*Open(), 6).Text("T"), "f");
}

// A statement that must find one row fails its transaction otherwise, at
// the latest at the commit, and nothing the transaction wrote stays; its
// code, which a driver may write into the statement, must be one of ours.
TEST_P(ConnectionTest, StatementsExpectingOneRowFailTheirTransactionOtherwise)
{
    UpgradeSchema(); // PostgreSQL's statements count their rows with a function of the schema
    CreateScratch();
    db->Execute("INSERT INTO SCRATCH (ID, I) VALUES (1, 7), (2, 8), (3, 8)");
    const struct {
        // With the rows inserted above, 7 is found once and commits, 9 is found nowhere and fails
        // with the caller's code, and 8 is found twice and fails with kSeveralRowsCode, whatever
        // code the caller gave.
        std::int64_t Value; // of column I: found in none, one or two rows
        std::string_view Code; // empty: committed
    } cases[] = { { 7, "" }, { 9, "QV0X1" }, { 8, kSeveralRowsCode } };
    // Both forms must count alike: a SELECT by the rows it returns, an UPDATE by the rows it
    // changes.
    for (const bool query : { true, false }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(query ? "query " : "update ") + std::to_string(c.Value));
            std::string code;
            try {
                Transaction transaction(*db);
                // This row is the witness for the rollback: it was written before the failing
                // statement and must vanish with it.
                db->ExecuteDeferred("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 10, "written before" });
                if (query)
                    db->ExpectOneRow("SELECT ID FROM SCRATCH WHERE I = ?", { c.Value }, "QV0X1");
                else
                    db->ExpectOneRow("UPDATE SCRATCH SET F = 1.5 WHERE I = ?", { c.Value }, "QV0X1");
                transaction.Commit();
            } catch (const StorageError& e) {
                EXPECT_EQ(e.Kind(), StorageErrorKind::RowCount);
                code = e.EngineCode();
            }
            EXPECT_EQ(code, c.Code);
            // The three starting rows, and row 10 only if the case committed.
            EXPECT_EQ(Count(*db), c.Code.empty() ? 4 : 3);
            // Restores the table after the case that commits, so that the next one can insert id
            // 10 again and starts from the same three rows.
            db->Execute("DELETE FROM SCRATCH WHERE ID = 10");
            db->Execute("UPDATE SCRATCH SET F = NULL");
        }
    }
    for (const std::string_view code : { "'); DROP TABLE SCRATCH; --", "23505", "QV01" })
        try {
            // The value 7 finds exactly one row, so the row count gives no reason to fail and the
            // refusal can only be due to the code. The three codes are an injection attempt, a
            // well-formed SQLSTATE of PostgreSQL's own, and one that is a character shorter than
            // the QV0X1 used above.
            db->ExpectOneRow("SELECT ID FROM SCRATCH WHERE I = ?", { 7 }, code);
            ADD_FAILURE() << code;
        } catch (const StorageError& e) {
            EXPECT_EQ(e.Kind(), StorageErrorKind::Usage) << code;
        }
    EXPECT_EQ(Count(*db), 3);
}

// A query sent ahead answers for the moment it was asked, whatever was sent
// with it or after it, and its failure dooms its transaction.
TEST_P(ConnectionTest, QueriesSentAheadAnswerInTheirPlace)
{
    CreateScratch();
    const Sql count = "SELECT count(*) FROM SCRATCH WHERE ID >= ?";
    // Outside a transaction too, the query is answered through Take, so callers need not tell the
    // two situations apart.
    DeferredQuery outside = db->QueryDeferred(count, { 0 });
    EXPECT_EQ(outside.Take().Rows.at(0).At(0).AsInteger(), 0);
    {
        Transaction transaction(*db);
        db->ExecuteDeferred("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 1, "a" });
        DeferredQuery before = db->QueryDeferred(count, { 0 });
        db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 2, "b" });
        DeferredQuery last = db->QueryDeferred(count, { 0 });
        // The answer is 1 though two rows exist by now: the query was asked after the insert of
        // row 1 and before that of row 2. Taking it late must not make it run late.
        EXPECT_EQ(before.Take().Rows.at(0).At(0).AsInteger(), 1);
        EXPECT_EQ(last.Take().Rows.at(0).At(0).AsInteger(), 2) << "a query nothing followed was not sent by Take";
        transaction.Commit();
    }
    {
        Transaction transaction(*db);
        db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 3, "c" });
        // The failure may surface at the next Execute, at Take or at Commit, so the whole sequence
        // stands in the expectation. What counts is that rows 3 and 4 are both gone afterwards.
        EXPECT_THROW(
            {
                DeferredQuery failing = db->QueryDeferred("SELECT count(*) FROM NO_SUCH_TABLE WHERE ID = ?", { 3 });
                db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 4, "d" });
                failing.Take();
                transaction.Commit();
            },
            StorageError);
    }
    EXPECT_EQ(Count(*Open()), 2);
}

// Query and Execute keep their statements between calls: a failed one must
// not keep the lock or the snapshot it had, and one run again sees what
// others committed in between.
TEST_P(ConnectionTest, KeptStatementsHoldNothingBetweenCalls)
{
    CreateScratch();
    db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 1, "a" });
    // The failed insert's statement is the one that might stay open. On SQLite it could then hold
    // its lock and keep `other` from writing below.
    EXPECT_THROW(db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 1, "duplicate" }), StorageError);
    EXPECT_EQ(Count(*db), 1);
    auto other = Open();
    {
        Transaction transaction(*other);
        other->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 2, "b" });
        transaction.Commit();
    }
    // The same query text as the count before, so the kept statement runs again; it must give 2
    // and not the 1 of its earlier run.
    EXPECT_EQ(Count(*db), 2);
    // This reuses the very text that failed on the duplicate key, showing that a kept statement
    // recovers from its error.
    db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 3, "c" });
    EXPECT_EQ(Fetch(*other, 3).Text("T"), "c");
}

TEST_P(ConnectionTest, KeptStatementsReadTheColumnsOfAChangedTable)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "PostgreSQL refuses a prepared SELECT * whose columns changed";
    CreateScratch();
    db->Execute("INSERT INTO SCRATCH (ID, T) VALUES (?, ?)", { 1, "a" });
    // This first run makes the connection keep a statement that knows four columns. The second run
    // of the same text must report five, in the rows and in the column list alike.
    EXPECT_EQ(db->Query("SELECT * FROM SCRATCH").Rows.at(0).Size(), 4u);
    db->Execute("ALTER TABLE SCRATCH ADD COLUMN EXTRA TEXT DEFAULT 'x'");
    const Result result = db->Query("SELECT * FROM SCRATCH");
    EXPECT_EQ(result.Rows.at(0).Text("EXTRA"), "x");
    EXPECT_EQ(result.Columns->size(), 5u);
}

TEST_P(ConnectionTest, NestedBeginIsRefused)
{
    Transaction transaction(*db);
    try {
        db->Begin();
        FAIL() << "a second Begin was accepted";
    } catch (const StorageError& error) {
        // Kind Usage marks a mistake of the caller, as opposed to an error the engine reported.
        EXPECT_EQ(error.Kind(), StorageErrorKind::Usage);
    }
    // One Prepare takes one statement. The expectation covers Prepare and Run together, so either
    // may be the one to refuse.
    EXPECT_THROW(db->Prepare("SELECT 1; SELECT 2")->Run(), StorageError);
}

// A table or column name cannot be bound as a parameter, so a list of permitted names has to stand
// between the caller's text and the SQL. Reading and storing a window must both keep to it.
TEST_P(ConnectionTest, LookupTableNamesComeFromTheAllowList)
{
    UpgradeSchema();
    LookupRepository lookups(*db);
    // The last name differs from the permitted COPMA in case alone, so the comparison is exact.
    for (const char* table : { "ADMMB", "USERS", "COPMA; DROP TABLE USERS", "copma" }) {
        EXPECT_THROW(lookups.Rows(table, "61", "DEMO01", "", 10), StorageError) << table;
        EXPECT_THROW(lookups.PutWindow({ table, "61", "", "", { "MA001" } }), StorageError) << table;
    }
    // The table is permitted here and one of the two fields is not; a single bad field is enough
    // to refuse the window.
    EXPECT_THROW(lookups.PutWindow({ "COPMA", "61", "", "", { "MA001", "PASSWORD_HASH" } }), StorageError);
    // A permitted table without a stored window gives an empty optional, not an error, so callers
    // can tell "nothing there" from "not allowed".
    EXPECT_FALSE(lookups.Rows("COPMA", "61", "DEMO01", "", 10).has_value()); // no such window yet
    EXPECT_EQ(Schema::CurrentVersion(*db), Schema::KnownVersion());
}

TEST_P(ConnectionTest, SavedConditionsKeepHostileNames)
{
    UpgradeSchema();
    ConditionRepository conditions(*db);
    SavedCondition hostile { "'; DROP TABLE CONSAVE; --", "USER01", "WOPI27", "MB001 = 'Y' OR 1=1" };
    conditions.Save(hostile);
    // Name, user and program together identify a condition: saving the same three again replaces
    // the content, while the same name under USER02 is a separate entry.
    conditions.Save({ "A", "USER01", "WOPI27", "first" });
    conditions.Save({ "A", "USER01", "WOPI27", "replaced" });
    conditions.Save({ "A", "USER02", "WOPI27", "other user" });
    std::vector<SavedCondition> mine = conditions.For("USER01", "WOPI27");
    // Four saves leave two entries for USER01: the hostile one and the replaced "A".
    ASSERT_EQ(mine.size(), 2u);
    // The hostile name is expected first, which fits the order of saving as well as byte order,
    // where the quote (0x27) comes before "A" (0x41).
    EXPECT_EQ(mine[0].NCondition, hostile.NCondition);
    EXPECT_EQ(mine[0].Content, hostile.Content);
    EXPECT_EQ(mine[1].Content, "replaced");
    EXPECT_TRUE(conditions.Remove("A", "USER01", "WOPI27"));
    // Remove answers whether there was something to remove, so repeating it is harmless and gives
    // false. USER02's "A" must outlast both calls.
    EXPECT_FALSE(conditions.Remove("A", "USER01", "WOPI27"));
    EXPECT_EQ(conditions.For("USER02", "WOPI27").size(), 1u);
}

APPSV_STORAGE_BACKENDS(ConnectionTest);

} // namespace
