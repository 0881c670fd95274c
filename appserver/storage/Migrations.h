#pragma once

#include "appserver/storage/Sql.h"

#include <span>
#include <string>
#include <string_view>

namespace appsv::storage {

// One step of the schema. Text is written once in the neutral form below and
// translated for each backend; where the dialects truly differ, a migration
// carries a text per backend, which runs after its neutral text (if any). An
// empty text (not a missing one) says the step has nothing to do on that
// backend.
//
// Neutral column types: BYTES(n) text of at most n bytes (checked by the
// database), BYTES text of any length, INT64 a 64-bit integer, FLOAT64 a
// double, SERIAL64 a 64-bit primary key the database numbers. Text is
// stored as the code-page bytes the server is given: SQLite TEXT (never
// converted), PostgreSQL bytea.
struct Migration {
    int Version;
    const char* Description;
    const char* Neutral = nullptr;
    const char* SQLiteText = nullptr;
    const char* PostgreSQLText = nullptr;
};

// Every migration in version order, versions 1, 2, ... without gaps. A
// migration is never changed once released: a change is a new migration.
std::span<const Migration> AllMigrations();

// The schema text of a migration for one backend.
std::string MigrationText(const Migration& migration, Backend backend);

// Translates the neutral column types; raises StorageError (Schema) for a
// malformed BYTES(n).
std::string TranslateNeutralSchema(std::string_view neutral, Backend backend);

} // namespace appsv::storage
