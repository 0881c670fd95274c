#pragma once

#include "appserver/storage/Connection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace appsv::storage {

class ConnectionPool;

// A connection borrowed from a pool; goes back when the lease ends. A
// transaction left open is rolled back first, and a connection that lost its
// server is dropped instead of going back.
class PooledConnection {
public:
    PooledConnection(PooledConnection&& other) noexcept;
    PooledConnection& operator=(PooledConnection&&) = delete;
    ~PooledConnection();

    Connection& operator*() const { return *m_connection; }
    Connection* operator->() const { return m_connection.get(); }

private:
    friend class ConnectionPool;
    PooledConnection(ConnectionPool& pool, std::unique_ptr<Connection> connection);

    ConnectionPool* m_pool;
    std::unique_ptr<Connection> m_connection;
};

// Connections to one database for the server's threads: at most `maxSize`
// open at once, opened on demand and kept for reuse. Thread-safe.
class ConnectionPool {
public:
    ConnectionPool(ConnectionConfig config, std::size_t maxSize);
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // Waits while every connection is lent out. Opening a new connection may
    // raise StorageError (Connection).
    PooledConnection Acquire();
    // Nullopt instead of waiting.
    std::optional<PooledConnection> TryAcquire();

    // Connections open now, lent out or idle.
    std::size_t OpenCount() const;

private:
    friend class PooledConnection;
    // Call with the mutex held.
    std::unique_ptr<Connection> TakeIdleOrReserve(bool& reserved);
    PooledConnection Finish(std::unique_ptr<Connection> idle, bool reserved);
    void Return(std::unique_ptr<Connection> connection);

    ConnectionConfig m_config;
    std::size_t m_maxSize;
    mutable std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<Connection>> m_idle;
    std::size_t m_open = 0;
};

} // namespace appsv::storage
