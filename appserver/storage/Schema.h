#pragma once

#include "appserver/storage/Connection.h"

#include <span>

namespace plat {
struct TRecordDeclaration;
}

namespace appsv::storage {

// The versioned schema. The table schema_version holds one row per applied
// migration; the highest version is the database's.
class Schema {
public:
    // The newest version this server knows.
    static int KnownVersion();

    // 0 for a database without the schema.
    static int CurrentVersion(Connection& connection);

    // Applies every migration the database lacks, all in one transaction, so
    // a failure leaves the database as it was; returns the version reached.
    // Safe to run again and from two servers at once. A database newer than
    // this server raises StorageError (Schema) and is left untouched.
    static int Upgrade(Connection& connection);
    // The same, stopping after the migration of version `last`, as a
    // database an older server made would be: an upgrade starts from there.
    static int UpgradeTo(Connection& connection, int last);

    // Raises StorageError (Schema) unless the database is at KnownVersion.
    static void RequireCurrent(Connection& connection);

    // The step of Upgrade that follows the migrations: creates each of the
    // declared tables the database lacks (a table an earlier migration made
    // is kept as it is) and records it, in the caller's transaction or one
    // of its own. A declaration that differs from what the database recorded
    // raises StorageError (Schema): a released table changes only by a migration.
    static void UpgradeDeclaredTables(Connection& connection, std::span<const plat::TRecordDeclaration> tables);
};

} // namespace appsv::storage
