#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/ParamRecord.h"
#include "appserver/storage/Schema.h"
#include "appserver/storage/StorageError.h"
#include "tests/appserver/storage/StorageFixture.h"

#include <gtest/gtest.h>

using namespace appsv::storage;
using appsv::testing::StorageTest;

namespace {

class SchemaTest : public StorageTest { };

TEST_P(SchemaTest, UpgradeIsIdempotent)
{
    EXPECT_EQ(Schema::CurrentVersion(*db), 0);
    EXPECT_THROW(Schema::RequireCurrent(*db), StorageError);
    EXPECT_EQ(Schema::Upgrade(*db), Schema::KnownVersion());
    EXPECT_EQ(Schema::Upgrade(*db), Schema::KnownVersion());
    EXPECT_EQ(Schema::Upgrade(*Open()), Schema::KnownVersion());
    Result versions = db->Query("SELECT version, description FROM schema_version ORDER BY version");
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
        Transaction transaction(*db);
        Schema::UpgradeDeclaredTables(*db, {});
    }
    EXPECT_THROW(Open()->Query("SELECT * FROM declared_table"), StorageError);
}

TEST_P(SchemaTest, NewerDatabaseIsRefusedAndLeftAlone)
{
    Schema::Upgrade(*db);
    const int future = Schema::KnownVersion() + 1;
    db->Execute("INSERT INTO schema_version (version, description, applied_at) VALUES (?, ?, ?)",
        { future, "from a newer server", "20990101000000000" });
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
    EXPECT_EQ(Schema::CurrentVersion(*db), future);
}

TEST_P(SchemaTest, ParameterTableMatchesTheRecordLayout)
{
    Schema::Upgrade(*db);
    Result empty = db->Query("SELECT * FROM WOPMB");
    std::vector<std::string> expected;
    for (const plat::TRecordColumn& field : DeclaredTable("WOPMB").Columns)
        expected.push_back(field.Name);
    EXPECT_EQ(*empty.Columns, expected);
    EXPECT_EQ(expected.size(), 34u);
    EXPECT_EQ(expected[9], "FLAG");
}

TEST_P(SchemaTest, ForeignKeysAreEnforced)
{
    Schema::Upgrade(*db);
    try {
        db->Execute("INSERT INTO USER_COMPANY (USER_ID, COMPANY_ID) VALUES (?, ?)", { "NOBODY", "NOWHERE" });
        FAIL() << "a membership of unknown user and company was stored";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Kind(), StorageErrorKind::Constraint) << error.what();
    }
}

APPSV_STORAGE_BACKENDS(SchemaTest);

} // namespace
