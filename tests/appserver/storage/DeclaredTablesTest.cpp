/*
 * Checks how a table declaration becomes schema text and statements, which names and changes are
 * refused, and how rows of a declared table are stored. The plain tests need no database. The
 * parameterised ones run on each backend from an upgraded database holding company C1, which
 * inserted rows must refer to. Tests that need a faulty or changed declaration copy the PURMX one
 * and alter the copy.
 */
#include "appserver/storage/DeclaredTables.h"

#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/DeclaredStatements.h"
#include "appserver/storage/Migrations.h"
#include "appserver/storage/ParamRecord.h"
#include "appserver/storage/Schema.h"
#include "appserver/storage/StorageError.h"
#include "tests/appserver/storage/StorageFixture.h"
#include "tests/platform/db/PurchasingDeclaration.h"

#include <gtest/gtest.h>

#include <regex>

using namespace appsv::storage;
using appsv::testing::StorageTest;

namespace {

// A table of its own, as a new program would declare it.
plat::TRecordDeclaration Purchasing()
{
    using namespace plat::testing;
    return plat::ParseRecordDeclaration(
        PurchasingTable(kPurchasingHead, "  object MX001: TTextColumn\n    Size = 1\n  end" + kAuditColumns), "purmx.rec");
}

// Statements with blanks folded and the idempotence clause left out.
std::string Folded(std::string text)
{
    // Whitespace is folded first so that the clause is found even when split over lines: "TABLE",
    // a line break and "IF NOT EXISTS T" become "TABLE IF NOT EXISTS T", then "TABLE T".
    text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
    return std::regex_replace(text, std::regex(" IF NOT EXISTS"), "");
}

TEST(DeclaredTablesTest, WorkOrderDeclarationMakesTheReleasedTable)
{
    const std::string released = AllMigrations().front().Neutral;
    const auto begin = released.find("CREATE TABLE WOPMB");
    // A search that starts at npos finds nothing, so a miss in any of the three searches ends as
    // npos here and the check below covers them all.
    const auto end = released.find(';', released.find("CREATE INDEX WOPMB_COMPANY", begin));
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(Folded(DeclaredTableSchema(DeclaredTable("WOPMB"))),
              Folded(released.substr(begin, end + 1 - begin) + "\n"));
}

TEST(DeclaredTablesTest, UnknownTableIsNamed)
{
    try {
        DeclaredTable("NOPE");
        FAIL() << "an undeclared table was found";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Kind(), StorageErrorKind::Usage);
        EXPECT_NE(error.Message().find("NOPE"), std::string::npos) << error.Message();
    }
}

TEST(DeclaredTablesTest, NamesThatAreNotIdentifiersReachNoStatement)
{
    // Covers a statement separator, a blank, a leading digit, no text, a comment mark and quotes.
    const char* hostile[] = {"PURMX; DROP TABLE USERS", "PUR MX", "1PURMX", "", "PURMX--", "\"PURMX\""};
    for (const char* name : hostile) {
        plat::TRecordDeclaration table = Purchasing();
        table.Table = name;
        // The braces are needed: with parentheses this would declare a variable called table
        // instead of building the statements from it.
        EXPECT_THROW(DeclaredStatements{table}, StorageError) << name;
        EXPECT_THROW(DeclaredTableSchema(table), StorageError) << name;
        // Back to a valid table name, so that the column name alone causes the next two
        // exceptions.
        table = Purchasing();
        table.Columns.front().Name = name;
        EXPECT_THROW(DeclaredStatements{table}, StorageError) << name;
        EXPECT_THROW(DeclaredTableSchema(table), StorageError) << name;
    }
}

class DeclaredTableStorageTest : public StorageTest {
protected:
    void SetUpDatabase() override
    {
        UpgradeSchema();
        AccountRepository(*db).AddCompany({ "C1", "Company", "C1DB" });
    }

    const plat::TRecordDeclaration m_table = Purchasing();
};

TEST_P(DeclaredTableStorageTest, NewTableIsCreatedFromItsDeclarationAndServed)
{
    Schema::UpgradeDeclaredTables(*db, { &m_table, 1 });
    // Repeating the upgrade with an unchanged declaration must be accepted.
    Schema::UpgradeDeclaredTables(*db, { &m_table, 1 });
    ParamRecordRepository records(*db, m_table, ChangeAuthor { "U1", "PURI90", "test" });
    ParamRecord record = records.NewRecord();
    record.Set("MX001", "Y");
    record.Set("COMPANY", "C1");
    record.Set("CREATOR", "U1");
    record.Set("FLAG", 1.0);
    records.Insert(record);
    ASSERT_EQ(records.ForCompany("C1"), std::vector<ParamRecord> { record });

    ParamRecord changed = record;
    changed.Set("MX001", "N");
    changed.Set("FLAG", 2.0);
    EXPECT_EQ(records.Update(record, changed), ApplyOutcome::Applied);
    // The row now holds N and 2, no longer the Y and 1 of record, so the same update reports a
    // changed row.
    EXPECT_EQ(records.Update(record, changed), ApplyOutcome::RowChanged);
    EXPECT_EQ(records.ForCompany("C1"), std::vector<ParamRecord> { changed });

    // MX001 is declared with size 1, so two characters are refused. Starting from the stored row
    // rules out a stale one as the cause.
    ParamRecord tooLong = changed;
    tooLong.Set("MX001", "YY");
    EXPECT_THROW(records.Update(changed, tooLong), StorageError);
    // The key refers to its company.
    ParamRecord stray = record;
    stray.Set("COMPANY", "NOWHERE");
    EXPECT_THROW(records.Insert(stray), StorageError);
}

TEST_P(DeclaredTableStorageTest, ChangedDeclarationOfAReleasedTableIsRefused)
{
    Schema::UpgradeDeclaredTables(*db, { &m_table, 1 });
    plat::TRecordDeclaration grown = m_table;
    grown.Columns.push_back(grown.Columns.front());
    // Without a new name the copy would be a second MX001.
    grown.Columns.back().Name = "MX002";
    try {
        Schema::UpgradeDeclaredTables(*db, { &grown, 1 });
        FAIL() << "a changed declaration was taken";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Kind(), StorageErrorKind::Schema);
        EXPECT_NE(error.Message().find("PURMX"), std::string::npos) << error.Message();
    }
    EXPECT_EQ(*db->Query("SELECT * FROM PURMX").Columns,
              (std::vector<std::string> { "MX001", "CREATOR", "COMPANY", "USR_GROUP", "CREATE_DATE", "MODIFIER",
                                          "MODI_DATE", "FLAG" }));
}

TEST_P(DeclaredTableStorageTest, DatabaseWithoutADeclaredTableIsNotCurrent)
{
    Schema::RequireCurrent(*db);
    // Removes only the entry; the table WOPMB stays, so the upgrade below has to restore the entry
    // beside an existing table.
    db->Execute("DELETE FROM declared_table WHERE table_name = ?", { "WOPMB" });
    try {
        Schema::RequireCurrent(*db);
        FAIL() << "a database without its declared table passed";
    } catch (const StorageError& error) {
        EXPECT_NE(error.Message().find("WOPMB"), std::string::npos) << error.Message();
    }
    Schema::Upgrade(*db);
    Schema::RequireCurrent(*db);
}

APPSV_STORAGE_BACKENDS(DeclaredTableStorageTest);

} // namespace
