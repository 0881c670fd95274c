/*
 * Checks how a pool of storage connections lends, takes back and replaces what it holds, against
 * real databases. The fixture's own connection `db` prepares the table and acts as an outsider,
 * while each test builds a separate pool from the same `m_config`. A connection returns to its
 * pool when its PooledConnection is destroyed, so the inner blocks and the order of destruction
 * are part of what is tested.
 */
#include "appserver/storage/ConnectionPool.h"
#include "appserver/storage/StorageError.h"
#include "tests/appserver/storage/StorageFixture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace appsv::storage;
using appsv::testing::StorageTest;

namespace {

class ConnectionPoolTest : public StorageTest {
protected:
    // The tests below use SCRATCH without creating it, so the table has to be made here, through
    // `db` and not through a pool under test.
    void SetUpDatabase() override
    {
        if (GetParam() == Backend::SQLite)
            db->Execute("CREATE TABLE SCRATCH (ID INTEGER PRIMARY KEY)");
        else
            db->Execute("CREATE TABLE SCRATCH (ID bigint PRIMARY KEY)");
    }
};

TEST_P(ConnectionPoolTest, LendsAtMostItsSizeAndReuses)
{
    ConnectionPool pool(m_config, 2);
    Connection* first = nullptr;
    {
        PooledConnection a = pool.Acquire();
        std::optional<PooledConnection> b = pool.TryAcquire();
        ASSERT_TRUE(b);
        EXPECT_FALSE(pool.TryAcquire()); // both lent out
        EXPECT_EQ(pool.OpenCount(), 2u);
        // Locals are destroyed in reverse order: `b` goes back first and `a` last. The next
        // Acquire must therefore bring the connection `first` points to.
        first = &*a;
    }
    PooledConnection again = pool.Acquire();
    EXPECT_EQ(&*again, first); // the last returned goes out first
    EXPECT_EQ(pool.OpenCount(), 2u); // reused, none opened
}

TEST_P(ConnectionPoolTest, WaiterGetsTheReturnedConnection)
{
    ConnectionPool pool(m_config, 1);
    std::optional<PooledConnection> held = pool.Acquire();
    std::int64_t seen = -1;
    std::thread waiter([&] {
        PooledConnection connection = pool.Acquire(); // blocks until `held` goes back
        seen = connection->Query("SELECT count(*) FROM SCRATCH").Rows.at(0).At(0).AsInteger();
    });
    (*held)->Execute("INSERT INTO SCRATCH (ID) VALUES (?)", { 1 });
    // The insert ran outside a transaction before this return, so the waiter counts 1 whether it
    // was already blocked or only starts now.
    held.reset();
    // The join must come before `seen` is read, as the other thread writes it without a lock.
    waiter.join();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(pool.OpenCount(), 1u);
}

TEST_P(ConnectionPoolTest, OpenTransactionIsRolledBackOnReturn)
{
    ConnectionPool pool(m_config, 1);
    {
        PooledConnection connection = pool.Acquire();
        connection->Begin();
        connection->Execute("INSERT INTO SCRATCH (ID) VALUES (?)", { 1 });
    }
    // With a size of one, this Acquire succeeds only if the block above gave its slot back,
    // although its transaction was neither committed nor rolled back.
    PooledConnection connection = pool.Acquire();
    EXPECT_FALSE(connection->InTransaction());
    EXPECT_EQ(connection->Query("SELECT count(*) FROM SCRATCH").Rows.at(0).At(0).AsInteger(), 0);
}

TEST_P(ConnectionPoolTest, FailedOpenFreesItsSlot)
{
    ConnectionConfig broken = m_config;
    // Both the path and the database name are spoiled, so the open fails on either backend.
    broken.FilePath = "/nonexistent-folder/kestor.db";
    broken.Database = "no_such_database";
    ConnectionPool pool(broken, 1);
    EXPECT_THROW(pool.Acquire(), StorageError);
    EXPECT_EQ(pool.OpenCount(), 0u);
    EXPECT_THROW(pool.Acquire(), StorageError); // tried again, not waiting for a slot
}

// Only a server connection can be lost.
class PgPoolTest : public StorageTest { };

TEST_P(PgPoolTest, LostServerConnectionIsDropped)
{
    ConnectionPool pool(m_config, 1);
    std::int64_t pid = 0;
    {
        PooledConnection victim = pool.Acquire();
        pid = victim->Query("SELECT pg_backend_pid()").Rows.at(0).At(0).AsInteger();
        // The kill comes from `db`, a session of its own. The victim learns of it only at its next
        // query, which is why that query is made before the connection goes back.
        db->Query("SELECT pg_terminate_backend(?::integer)", { pid });
        EXPECT_THROW(victim->Query("SELECT 1"), StorageError);
    }
    EXPECT_EQ(pool.OpenCount(), 0u);
    PooledConnection fresh = pool.Acquire();
    // A different process id proves that a new server session was opened in the freed slot.
    EXPECT_NE(fresh->Query("SELECT pg_backend_pid()").Rows.at(0).At(0).AsInteger(), pid);
}

APPSV_STORAGE_BACKENDS(ConnectionPoolTest);
INSTANTIATE_TEST_SUITE_P(Backends, PgPoolTest, ::testing::Values(Backend::PostgreSQL), appsv::testing::BackendParamName);

} // namespace
