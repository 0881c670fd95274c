/*
 * Brings a database to the schema this server knows, or checks that it is there already. Numbered
 * migrations run in list order and are recorded in schema_version; declared tables have no number
 * and are recorded with their schema text in declared_table. An upgrade does both in one
 * transaction, migrations first. The check changes nothing and raises StorageError on the first
 * difference.
 */
#include "appserver/storage/Schema.h"

#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/Migrations.h"
#include "appserver/storage/StorageError.h"

#include <chrono>
#include <optional>
#include <cstdio>
#include <ctime>

namespace appsv::storage {

namespace {

constexpr const char* kVersionTable = R"SQL(
CREATE TABLE IF NOT EXISTS schema_version (
    version INT64 NOT NULL PRIMARY KEY,
    description BYTES(200) NOT NULL,
    applied_at BYTES(17) NOT NULL
)
)SQL";

// The declared tables a database holds, each with the schema text it was
// created by, so that a declaration changed after its release is caught
// instead of silently serving a table of another shape.
constexpr const char* kDeclaredTable = R"SQL(
CREATE TABLE IF NOT EXISTS declared_table (
    table_name BYTES(64) NOT NULL PRIMARY KEY,
    schema_text BYTES NOT NULL,
    applied_at BYTES(17) NOT NULL
)
)SQL";

// Key of the advisory lock that serialises upgrades on PostgreSQL.
constexpr std::int64_t kUpgradeLock = 0x51565853544f52; // "QVXSTOR"

// YYYYMMDDhhmmsszzz in UTC.
std::string StampNow()
{
    auto now = std::chrono::system_clock::now();
    // The remainder keeps only the part below a second: 1700000000123 ms gives 123.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts {};
    gmtime_r(&seconds, &parts);
    char buf[80];
    // tm_year counts from 1900 and tm_mon from 0. The fields add up to 17 characters, the width of
    // the applied_at columns: 5 March 2024, 07:08:09.045 becomes 20240305070809045.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d%03d", parts.tm_year + 1900, parts.tm_mon + 1,
        parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(ms));
    return buf;
}

// Text travels to PostgreSQL as bytea, hence the encode.
bool TableExists(Connection& connection, const char* table)
{
    Result result = connection.Kind() == Backend::SQLite
        ? connection.Query("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", { table })
        : connection.Query("SELECT count(*) FROM information_schema.tables"
                           " WHERE table_schema = current_schema() AND table_name = encode(?, 'escape')", { table });
    return result.Rows.at(0).At(0).AsInteger() > 0;
}

int MaxVersion(Connection& connection)
{
    Result result = connection.Query("SELECT max(version) FROM schema_version");
    const Value& value = result.Rows.at(0).At(0);
    // max() over an empty table still returns one row, holding null, so a new database counts as
    // version 0.
    return value.IsNull() ? 0 : static_cast<int>(value.AsInteger());
}

[[noreturn]] void TooNew(int found)
{
    throw StorageError(StorageErrorKind::Schema,
        "the database schema is at version " + std::to_string(found) + ", newer than this server knows ("
            + std::to_string(Schema::KnownVersion()) + "); use a server of that version or later");
}

// The schema text a database recorded for a declared table; empty when none.
std::string RecordedSchema(Connection& connection, const std::string& table)
{
    Result result = connection.Query("SELECT schema_text FROM declared_table WHERE table_name = ?", { table });
    return result.Rows.empty() ? std::string() : result.Rows.at(0).At(0).AsText();
}

[[noreturn]] void Redeclared(const std::string& table)
{
    throw StorageError(StorageErrorKind::Schema, "the declaration of table " + table
            + " differs from the one the database was made with; a released table changes only by a new migration");
}

void RequireDeclaredTables(Connection& connection)
{
    // Querying declared_table before it exists would fail, so a database without it is treated as
    // having no records, and the first declared table is reported as lacking.
    const bool recorded = TableExists(connection, "declared_table");
    for (const plat::TRecordDeclaration& declaration : DeclaredTables()) {
        const std::string text = recorded ? RecordedSchema(connection, declaration.Table) : std::string();
        if (text.empty())
            throw StorageError(StorageErrorKind::Schema,
                "the database lacks the declared table " + declaration.Table + "; upgrade the database first");
        if (text != DeclaredTableSchema(declaration))
            Redeclared(declaration.Table);
    }
}

} // namespace

int Schema::KnownVersion()
{
    // Relies on the migration list being non-empty and ending with its highest version.
    return AllMigrations().back().Version;
}

int Schema::CurrentVersion(Connection& connection)
{
    return TableExists(connection, "schema_version") ? MaxVersion(connection) : 0;
}

int Schema::Upgrade(Connection& connection)
{
    return UpgradeTo(connection, KnownVersion());
}

// Returns the version reached. At version 3 with last = 5, migrations 4 and 5 run; with last = 2
// none runs and 3 is returned. Declared tables are created whatever last is.
int Schema::UpgradeTo(Connection& connection, int last)
{
    Transaction transaction(connection);
    // Must come before the version is read: a second server waits here until the first one's
    // transaction ends, then sees the versions it recorded and skips them. The lock goes with the
    // transaction, so nothing releases it explicitly.
    if (connection.Kind() == Backend::PostgreSQL)
        connection.Query("SELECT pg_advisory_xact_lock(?)", { kUpgradeLock });
    connection.RunScript(TranslateNeutralSchema(kVersionTable, connection.Kind()));
    int current = MaxVersion(connection);
    if (current > KnownVersion())
        TooNew(current);
    for (const Migration& migration : AllMigrations()) {
        if (migration.Version <= current || migration.Version > last)
            continue;
        try {
            const std::string text = MigrationText(migration, connection.Kind());
            // The version is recorded even when there is nothing to run, so both backends go
            // through the same numbers.
            if (!text.empty()) // a step of the other backend only
                connection.RunScript(text);
        } catch (const StorageError& error) {
            // Whatever kind the engine's error had, callers see Schema; the engine's code is
            // passed on.
            throw StorageError(StorageErrorKind::Schema, "migration " + std::to_string(migration.Version) + " ("
                    + migration.Description + ") failed: " + error.Message(), error.EngineCode());
        }
        connection.Execute("INSERT INTO schema_version (version, description, applied_at) VALUES (?, ?, ?)",
            { migration.Version, migration.Description, StampNow() });
        current = migration.Version;
    }
    UpgradeDeclaredTables(connection, DeclaredTables());
    transaction.Commit();
    return current;
}

void Schema::UpgradeDeclaredTables(Connection& connection, std::span<const plat::TRecordDeclaration> tables)
{
    // Opened only when the caller has no transaction. Called from UpgradeTo, this stays empty and
    // the commit is left to that method, so migrations and declared tables take effect together.
    std::optional<Transaction> own;
    if (!connection.InTransaction())
        own.emplace(connection);
    connection.RunScript(TranslateNeutralSchema(kDeclaredTable, connection.Kind()));
    for (const plat::TRecordDeclaration& declaration : tables) {
        const std::string text = DeclaredTableSchema(declaration);
        const std::string recorded = RecordedSchema(connection, declaration.Table);
        // Three cases: the same text means the table is already there, another text is refused,
        // and an empty one means the table has yet to be created.
        if (recorded == text)
            continue;
        if (!recorded.empty())
            Redeclared(declaration.Table);
        try {
            connection.RunScript(TranslateNeutralSchema(text, connection.Kind()));
        } catch (const StorageError& error) {
            throw StorageError(StorageErrorKind::Schema, "the declared table " + declaration.Table
                    + " cannot be created: " + error.Message(), error.EngineCode());
        }
        // Stores the neutral text, not the translated one that was run, because later comparisons
        // are made with DeclaredTableSchema's output.
        connection.Execute("INSERT INTO declared_table (table_name, schema_text, applied_at) VALUES (?, ?, ?)",
            { declaration.Table, text, StampNow() });
    }
    if (own)
        own->Commit();
}

void Schema::RequireCurrent(Connection& connection)
{
    // Reads 0 when schema_version does not exist, so an empty database gets the message to upgrade
    // and not an engine error.
    int current = CurrentVersion(connection);
    if (current > KnownVersion())
        TooNew(current);
    if (current < KnownVersion())
        throw StorageError(StorageErrorKind::Schema,
            "the database schema is at version " + std::to_string(current) + ", this server needs version "
                + std::to_string(KnownVersion()) + "; upgrade the database first");
    // A matching version says nothing about the declared tables, which can be added without a
    // migration, so they are compared separately.
    RequireDeclaredTables(connection);
}

} // namespace appsv::storage
