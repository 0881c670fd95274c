/*
 * Gives a storage test a database of its own on the backend of its parameter and removes it
 * afterwards. SetUp fills m_config, and Open uses it both for db and for further connections, so
 * they reach the same database. TearDown undoes only what SetUp got as far as creating.
 */
#include "tests/appserver/storage/StorageFixture.h"

#include "appserver/storage/Schema.h"

#include <cstdlib>
#include <filesystem>

namespace appsv::testing {

TempFolder::TempFolder()
{
    char path[] = "/tmp/appsv-storage-XXXXXX";
    // mkdtemp replaces the X's in place, so the array must be writable and holds the real path
    // only after the call.
    if (!mkdtemp(path))
        throw std::runtime_error("mkdtemp failed");
    m_path = path;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string BackendParamName(const ::testing::TestParamInfo<storage::Backend>& info)
{
    return storage::BackendName(info.param);
}

void StorageTest::SetUp()
{
    if (GetParam() == storage::Backend::SQLite) {
        char path[] = "/tmp/appsv-storage-XXXXXX";
        ASSERT_NE(mkdtemp(path), nullptr);
        m_folder = path;
        m_config.Kind = storage::Backend::SQLite;
        m_config.FilePath = m_folder + "/kestor.db";
    } else {
        std::string reason;
        m_server = SharedPgServer(reason);
        if (!m_server)
            GTEST_SKIP() << "PostgreSQL not available: " << reason;
        m_database = CreateDatabase(*m_server);
        m_config.Kind = storage::Backend::PostgreSQL;
        m_config.Host = m_server->Host;
        m_config.Port = m_server->Port;
        m_config.User = m_server->User;
        m_config.Password = m_server->Password;
        m_config.Database = m_database;
    }
    db = Open();
    SetUpDatabase();
}

void StorageTest::TearDown()
{
    // The connection has to close before its file or database goes: by default PostgreSQL refuses
    // to drop a database that is still in use.
    db.reset();
    if (!m_folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    // TearDown also runs after a skip in SetUp; m_server is null then.
    if (m_server && !m_database.empty())
        DropDatabase(*m_server, m_database);
}

std::unique_ptr<storage::Connection> StorageTest::Open() const
{
    return storage::Connection::Open(m_config);
}

void StorageTest::UpgradeSchema()
{
    storage::Schema::Upgrade(*db);
}

} // namespace appsv::testing
