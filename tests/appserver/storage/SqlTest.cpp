/*
 * Tests the parts of the storage layer that work on texts and values alone, without opening a
 * database. They cover rewriting placeholders, turning server settings into a connection
 * configuration, translating the neutral schema language, numbering the migrations and converting
 * values. Input that cannot be handled must raise StorageError, and several tests also check its
 * kind or its message.
 */
#include "appserver/storage/ConnectionConfig.h"
#include "appserver/storage/Migrations.h"
#include "appserver/storage/Sql.h"
#include "appserver/storage/StorageError.h"
#include "appserver/storage/Value.h"

#include <gtest/gtest.h>

using namespace appsv::storage;

namespace {

// `Sql` is the input and also the text expected back for SQLite; `Postgres` is the text expected
// for PostgreSQL.
struct PlaceholderCase {
    const char* Sql;
    const char* Postgres;
    std::size_t Count;
};

class PlaceholderTranslation : public ::testing::TestWithParam<PlaceholderCase> { };

TEST_P(PlaceholderTranslation, NumbersOnlyRealPlaceholdersForPostgres)
{
    const PlaceholderCase& c = GetParam();
    TranslatedSql pg = TranslatePlaceholders(c.Sql, Backend::PostgreSQL);
    EXPECT_EQ(pg.Text, c.Postgres);
    EXPECT_EQ(pg.ParamCount, c.Count);
    // SQLite takes `?` as it is, so the text must stay untouched while the parameters are still
    // counted.
    TranslatedSql lite = TranslatePlaceholders(c.Sql, Backend::SQLite);
    EXPECT_EQ(lite.Text, c.Sql);
    EXPECT_EQ(lite.ParamCount, c.Count);
}

// Question marks inside literals, quoted names and comments must stay. In the case with "-- why?"
// the first mark becomes $1, the one in the comment is passed over, the line break ends the
// comment and the next mark becomes $2, so the count is 2. A doubled quote does not end a literal,
// and the `::` of a cast is not a named parameter.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceholderTranslation,
    ::testing::Values(PlaceholderCase { "SELECT ? , ?", "SELECT $1 , $2", 2 },
        PlaceholderCase { "SELECT '?', ? FROM T", "SELECT '?', $1 FROM T", 1 },
        PlaceholderCase { "SELECT 'it''s ?', ?", "SELECT 'it''s ?', $1", 1 },
        PlaceholderCase { "SELECT \"a?\" FROM T WHERE X = ?", "SELECT \"a?\" FROM T WHERE X = $1", 1 },
        PlaceholderCase { "SELECT ? -- why?\n, ?", "SELECT $1 -- why?\n, $2", 2 },
        PlaceholderCase { "SELECT /* ? */ ?", "SELECT /* ? */ $1", 1 },
        PlaceholderCase { "SELECT x::int8 FROM T WHERE a = ?", "SELECT x::int8 FROM T WHERE a = $1", 1 },
        PlaceholderCase { "SELECT 1", "SELECT 1", 0 }));

TEST(PlaceholderStyle, OtherStylesAreRefused)
{
    // The last one begins like a valid placeholder; the digit after it makes it a numbered one,
    // which is refused.
    for (const char* sql : { "SELECT $1", "SELECT :name", "SELECT @name", "SELECT ?1" }) {
        try {
            TranslatePlaceholders(sql, Backend::PostgreSQL);
            ADD_FAILURE() << sql << " was accepted";
        } catch (const StorageError& error) {
            EXPECT_EQ(error.Kind(), StorageErrorKind::Usage) << sql;
        }
    }
}

TEST(ServerSettings, ChooseTheBackend)
{
    // A relative database file is placed under the folder given as second argument; an absolute
    // one, as below, is kept. The type is read without regard to case.
    ConnectionConfig lite = ConfigFromServerSettings({ "sqlite", "", "Data/kestor.db", "", "", 300 }, "/opt/qvx/server");
    EXPECT_EQ(lite.Kind, Backend::SQLite);
    EXPECT_EQ(lite.FilePath, "/opt/qvx/server/Data/kestor.db");
    EXPECT_EQ(ConfigFromServerSettings({ "SQLITE", "", "/var/db/k.db", "", "", 300 }, "/x").FilePath, "/var/db/k.db");

    // Blanks around the server name are dropped and the rest is split at the colon into host and
    // port.
    ConnectionConfig pg
        = ConfigFromServerSettings({ "PostgreSQL", " db1.local:5433 ", "kestor", "appsv", "s3cret", 20 }, "/x");
    EXPECT_EQ(pg.Kind, Backend::PostgreSQL);
    EXPECT_EQ(pg.Host, "db1.local");
    EXPECT_EQ(pg.Port, 5433);
    EXPECT_EQ(pg.Database, "kestor");
    EXPECT_EQ(pg.User, "appsv");
    EXPECT_EQ(pg.Password, "s3cret");
    EXPECT_EQ(pg.ConnectTimeoutSeconds, 20);
    // The description must name host and port but never the password.
    EXPECT_EQ(pg.Describe().find("s3cret"), std::string::npos);
    EXPECT_NE(pg.Describe().find("db1.local:5433"), std::string::npos);

    // Brackets keep the colons of an IPv6 address apart from the one before the port.
    ConnectionConfig v6 = ConfigFromServerSettings({ "PGSQL", "[::1]:6000", "k", "u", "", 300 }, "/x");
    EXPECT_EQ(v6.Host, "::1");
    EXPECT_EQ(v6.Port, 6000);
    // An empty server name means the local machine.
    EXPECT_EQ(ConfigFromServerSettings({ "POSTGRES", "", "k", "u", "", 300 }, "/x").Host, "127.0.0.1");
}

TEST(ServerSettings, RefuseWhatCannotWork)
{
    // Each entry fails for one reason: an unknown type, a port with a letter in it, a port above
    // 65535, no database name, and a file name of blanks only.
    const ServerDbSettings bad[] = {
        { "MSSQL", "srv", "kestor", "sa", "pw", 300 }, // the reader's default type: not served here
        { "POSTGRESQL", "db1:54x", "kestor", "u", "pw", 300 },
        { "POSTGRESQL", "db1:70000", "kestor", "u", "pw", 300 },
        { "POSTGRESQL", "db1", "", "u", "pw", 300 },
        { "SQLITE", "", " ", "", "", 300 },
    };
    for (const ServerDbSettings& settings : bad) {
        try {
            ConfigFromServerSettings(settings, "/x");
            ADD_FAILURE() << settings.MainDBType << " " << settings.MainServerName << " was accepted";
        } catch (const StorageError& error) {
            EXPECT_EQ(error.Kind(), StorageErrorKind::Connection);
            // The error text may not repeat the password of the settings it complains about.
            EXPECT_EQ(std::string(error.what()).find("pw"), std::string::npos) << error.what();
        }
    }
}

TEST(NeutralSchema, TranslatesTypesAndByteLimits)
{
    std::string lite = TranslateNeutralSchema("CREATE TABLE T (A BYTES(10) NOT NULL, B BYTES, C INT64, D FLOAT64)",
        Backend::SQLite);
    // The limit counts bytes. SQLite's length() counts characters of a text, hence the cast to
    // BLOB; octet_length in the PostgreSQL form already counts bytes. A column without a size gets
    // no check.
    EXPECT_EQ(lite, "CREATE TABLE T (A TEXT CHECK (length(CAST(A AS BLOB)) <= 10) NOT NULL, B TEXT, C INTEGER, D REAL)");
    std::string pg = TranslateNeutralSchema("CREATE TABLE T (A BYTES(10) NOT NULL, B BYTES, C INT64, D FLOAT64)",
        Backend::PostgreSQL);
    EXPECT_EQ(pg,
        "CREATE TABLE T (A bytea CHECK (octet_length(A) <= 10) NOT NULL, B bytea, C bigint, D double precision)");
    try {
        TranslateNeutralSchema("CREATE TABLE T (\n  A BYTES(10),\n  B BYTES(x))", Backend::SQLite);
        FAIL() << "BYTES(x) was accepted";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("'x'"), std::string::npos) << error.what();
    }
}

// The words are translated only where they stand alone; a size belongs to
// the word before BYTES when spaces alone stand between them.
TEST(NeutralSchema, TranslatesWholeWordsOnly)
{
    // In "(BYTES(7))" no column name stands before the word, so there is nothing to write a check
    // on: the type is translated and the size stays as it was.
    const struct {
        const char* Neutral;
        const char* SQLite;
    } cases[] = {
        {"A  BYTES ( 7 )", "A TEXT CHECK (length(CAST(A AS BLOB)) <= 7)"},
        {"A\n    BYTES(7),B BYTES", "A TEXT CHECK (length(CAST(A AS BLOB)) <= 7),B TEXT"},
        {"X BYTES_10, MYBYTES, INT64X", "X BYTES_10, MYBYTES, INT64X"},
        {"(BYTES(7))", "(TEXT(7))"},
        {"ID SERIAL64, N INT64", "ID INTEGER PRIMARY KEY AUTOINCREMENT, N INTEGER"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslateNeutralSchema(c.Neutral, Backend::SQLite), c.SQLite) << c.Neutral;
}

TEST(MigrationList, VersionsRunFromOneWithoutGaps)
{
    int expected = 1;
    // SchemaTest relies on this when it expects as many version rows as KnownVersion().
    for (const Migration& migration : AllMigrations())
        EXPECT_EQ(migration.Version, expected++);
}

TEST(ValueTypes, ReadsConvertOnlyWhereNothingIsLost)
{
    EXPECT_EQ(Value(3.0).AsInteger(), 3);
    EXPECT_DOUBLE_EQ(Value(std::int64_t { 7 }).AsFloat(), 7.0);
    EXPECT_THROW(Value(2.5).AsInteger(), StorageError);
    // Text is not parsed as a number, and below a number is not formatted as text; null is
    // neither.
    EXPECT_THROW(Value("12").AsInteger(), StorageError);
    EXPECT_THROW(Value(12).AsText(), StorageError);
    EXPECT_THROW(Value().AsText(), StorageError);
    // A whole number, but above the largest 64-bit integer, about 9.22e18. Converting it without a
    // range check would be undefined behaviour in C++.
    EXPECT_THROW(Value(9.3e18).AsInteger(), StorageError);
}

} // namespace
