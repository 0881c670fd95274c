/*
 * Checks how SQLite connections to one database file share the write lock: writers wait for each
 * other up to the busy time-out and fail with Busy after it, while a reader goes on. Each test
 * starts with a new file whose single counter row is 0 and opens its own connections from the
 * shared configuration.
 */
#include "appserver/storage/Connection.h"
#include "appserver/storage/StorageError.h"
#include "tests/appserver/storage/StorageFixture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace appsv::storage;
using appsv::testing::TempFolder;

namespace {

class SqliteConcurrency : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_config.FilePath = m_folder.Path() + "/kestor.db";
        auto db = Connection::Open(m_config);
        db->Execute("CREATE TABLE COUNTER (ID INTEGER PRIMARY KEY, N INTEGER NOT NULL)");
        db->Execute("INSERT INTO COUNTER (ID, N) VALUES (1, 0)");
    }

    TempFolder m_folder;
    ConnectionConfig m_config;
};

TEST_F(SqliteConcurrency, WritersQueueInsteadOfFailing)
{
    // Read-then-write increments lose updates unless each transaction holds
    // the write lock from its start; every writer waits for it within the time-out.
    constexpr int writers = 6, rounds = 40;
    m_config.BusyTimeoutMs = 60000;
    std::vector<std::thread> threads;
    // One slot per thread, sized beforehand, so the threads need no lock to report.
    std::vector<std::string> failures(writers);
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            // An exception that left the thread function would end the whole process, so it is
            // kept as text and checked after the join.
            try {
                auto db = Connection::Open(m_config);
                for (int i = 0; i < rounds; ++i) {
                    Transaction transaction(*db);
                    // Without the lock two writers could both read 5 and both write 6, losing one
                    // step.
                    std::int64_t n = db->Query("SELECT N FROM COUNTER WHERE ID = 1").Rows.at(0).Integer("N");
                    db->Execute("UPDATE COUNTER SET N = ? WHERE ID = 1", { n + 1 });
                    transaction.Commit();
                }
            } catch (const std::exception& error) {
                failures[w] = error.what();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& failure : failures)
        EXPECT_EQ(failure, "");
    auto db = Connection::Open(m_config);
    // 6 writers with 40 rounds each must end at exactly 240.
    EXPECT_EQ(db->Query("SELECT N FROM COUNTER WHERE ID = 1").Rows.at(0).Integer("N"), writers * rounds);
}

TEST_F(SqliteConcurrency, LockHeldPastTheTimeOutIsBusy)
{
    auto holder = Connection::Open(m_config);
    Transaction held(*holder);
    // Changed after the holder was opened, so that the waiter gives up at once.
    m_config.BusyTimeoutMs = 0;
    auto waiter = Connection::Open(m_config);
    try {
        // The lock is taken when the transaction begins, so the exception must come from this
        // line.
        Transaction transaction(*waiter);
        FAIL() << "a second writer got the lock";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Kind(), StorageErrorKind::Busy) << error.what();
    }
    // The failed start must not leave the connection inside a transaction.
    EXPECT_FALSE(waiter->InTransaction());
    // Readers are not blocked by a writer in WAL mode.
    EXPECT_EQ(waiter->Query("SELECT N FROM COUNTER WHERE ID = 1").Rows.at(0).Integer("N"), 0);
}

} // namespace
