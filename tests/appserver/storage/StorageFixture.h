#pragma once

#include "appserver/storage/Connection.h"
#include "tests/appserver/storage/PgCluster.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace appsv::storage {
// Test names and messages show the backend by name.
inline void PrintTo(Backend backend, std::ostream* out)
{
    *out << BackendName(backend);
}
} // namespace appsv::storage

namespace appsv::testing {

// A fresh, empty database on the backend of the test's parameter: a file in a
// temporary folder for SQLite, a new database on the shared test cluster for
// PostgreSQL (skipped, with the reason, when there is no PostgreSQL).
class StorageTest : public ::testing::TestWithParam<storage::Backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs after the database is open (not for a skipped test): fill it here.
    virtual void SetUpDatabase() { }

    // Another connection to the same database.
    std::unique_ptr<storage::Connection> Open() const;
    // Opens `db` and brings it to the current schema.
    void UpgradeSchema();

    storage::ConnectionConfig m_config;
    std::unique_ptr<storage::Connection> db;

private:
    std::string m_folder;
    std::string m_database;
    const PgServer* m_server = nullptr;
};

std::string BackendParamName(const ::testing::TestParamInfo<storage::Backend>& info);

// A temporary folder removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace appsv::testing

#define APPSV_STORAGE_BACKENDS(Suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                      \
        ::testing::Values(::appsv::storage::Backend::SQLite, ::appsv::storage::Backend::PostgreSQL),              \
        ::appsv::testing::BackendParamName)
