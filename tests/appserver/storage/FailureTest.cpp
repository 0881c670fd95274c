/*
 * Makes opening a database fail in different ways and checks that the error names the file or
 * server without giving away the password. OpenFailure turns the thrown error into a value to
 * inspect. The PostgreSQL tests start from the shared server's settings, spoil part of them and
 * look for those same settings in the error text; without a server they are skipped. One SQLite
 * test opens a new file instead and checks its permissions.
 */
#include "appserver/storage/Connection.h"
#include "appserver/storage/StorageError.h"
#include "tests/appserver/storage/PgCluster.h"
#include "tests/appserver/storage/StorageFixture.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

using namespace appsv::storage;
using appsv::testing::TempFolder;

namespace {

StorageError OpenFailure(const ConnectionConfig& config)
{
    try {
        Connection::Open(config);
    } catch (const StorageError& error) {
        return error;
    }
    // Does not stop the test; the Engine kind returned below then fails the callers' checks for
    // Connection too.
    ADD_FAILURE() << "opening " << config.Describe() << " succeeded";
    return StorageError(StorageErrorKind::Engine, "");
}

TEST(SqliteFailure, NamesTheFile)
{
    TempFolder folder;
    ConnectionConfig config;
    config.FilePath = folder.Path() + "/missing/kestor.db";
    StorageError missing = OpenFailure(config);
    EXPECT_EQ(missing.Kind(), StorageErrorKind::Connection);
    EXPECT_NE(std::string(missing.what()).find(config.FilePath), std::string::npos) << missing.what();

    config.FilePath = folder.Path() + "/not-a-db";
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // open. An empty file would not do, as SQLite takes it for a new database.
    std::ofstream(config.FilePath) << std::string(8192, 'x');
    StorageError garbage = OpenFailure(config);
    EXPECT_EQ(garbage.Kind(), StorageErrorKind::Connection) << garbage.what();
    EXPECT_EQ(garbage.EngineCode(), "26") << garbage.what(); // SQLITE_NOTADB
}

TEST(SqliteFile, NewDatabaseIsPrivate)
{
    TempFolder folder;
    ConnectionConfig config;
    config.FilePath = folder.Path() + "/kestor.db";
    auto db = Connection::Open(config);
    db->Execute("CREATE TABLE T (A INTEGER)");
    struct stat info {};
    ASSERT_EQ(stat(config.FilePath.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

class PgFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        m_server = appsv::testing::SharedPgServer(reason);
        // Skipping returns from here and keeps the test body from running, so the tests can use
        // m_server without a null check.
        if (!m_server)
            GTEST_SKIP() << "PostgreSQL not available: " << reason;
        m_config.Kind = Backend::PostgreSQL;
        m_config.Host = m_server->Host;
        m_config.Port = m_server->Port;
        m_config.User = m_server->User;
        m_config.Database = "postgres";
        m_config.ConnectTimeoutSeconds = 10;
    }

    void ExpectNamedWithoutPassword(const StorageError& error, const std::string& password)
    {
        std::string text = error.what();
        EXPECT_EQ(error.Kind(), StorageErrorKind::Connection) << text;
        EXPECT_NE(text.find(m_config.Host + ":" + std::to_string(m_config.Port)), std::string::npos) << text;
        EXPECT_NE(text.find("'" + m_config.Database + "'"), std::string::npos) << text;
        // Needs a password that is not empty, since an empty text is found at position 0 and the
        // check would fail.
        EXPECT_EQ(text.find(password), std::string::npos) << text;
    }

    const appsv::testing::PgServer* m_server = nullptr;
    ConnectionConfig m_config;
};

TEST_F(PgFailure, WrongPasswordIsNotEchoed)
{
    m_config.Password = "Wr0ng-Secret-771";
    ExpectNamedWithoutPassword(OpenFailure(m_config), m_config.Password);
}

TEST_F(PgFailure, UnreachableServerIsNamed)
{
    m_config.Password = m_server->Password;
    m_config.Port = 1; // nothing listens there
    ExpectNamedWithoutPassword(OpenFailure(m_config), m_config.Password);
}

TEST_F(PgFailure, UnknownDatabaseIsNamed)
{
    m_config.Password = m_server->Password;
    // The login stays valid, so the database name is the only fault.
    m_config.Database = "no_such_db";
    ExpectNamedWithoutPassword(OpenFailure(m_config), m_config.Password);
}

TEST_F(PgFailure, PasswordInsideTheMessageIsScrubbed)
{
    // A user name that equals the password would make the server echo it.
    m_config.User = "Echo-Me-5150";
    m_config.Password = "Echo-Me-5150";
    ExpectNamedWithoutPassword(OpenFailure(m_config), m_config.Password);
}

} // namespace
