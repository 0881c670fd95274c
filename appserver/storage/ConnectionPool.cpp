/*
 * Lends out database connections and keeps returned ones for reuse, never counting more than
 * m_maxSize. m_open covers lent and idle connections and those being opened; m_mutex guards it
 * together with m_idle. Acquire and TryAcquire take an idle connection or reserve a slot under the
 * lock, then Finish opens a new one outside it. A PooledConnection hands its connection back on
 * destruction, so the pool must outlive it.
 */
#include "appserver/storage/ConnectionPool.h"

namespace appsv::storage {

PooledConnection::PooledConnection(ConnectionPool& pool, std::unique_ptr<Connection> connection)
    : m_pool(&pool)
    , m_connection(std::move(connection))
{
}

PooledConnection::PooledConnection(PooledConnection&& other) noexcept
    : m_pool(other.m_pool)
    , m_connection(std::move(other.m_connection))
{
}

PooledConnection::~PooledConnection()
{
    // Empty after a move, so only the last holder returns the connection.
    if (m_connection)
        m_pool->Return(std::move(m_connection));
}

ConnectionPool::ConnectionPool(ConnectionConfig config, std::size_t maxSize)
    : m_config(std::move(config))
    , m_maxSize(maxSize == 0 ? 1 : maxSize)
{
}

ConnectionPool::~ConnectionPool() = default;

std::unique_ptr<Connection> ConnectionPool::TakeIdleOrReserve(bool& reserved)
{
    reserved = false;
    if (!m_idle.empty()) {
        std::unique_ptr<Connection> connection = std::move(m_idle.back());
        m_idle.pop_back();
        return connection;
    }
    if (m_open < m_maxSize) {
        ++m_open; // the slot is ours while we open outside the lock
        reserved = true;
    }
    return nullptr;
}

PooledConnection ConnectionPool::Finish(std::unique_ptr<Connection> idle, bool reserved)
{
    if (idle)
        return PooledConnection(*this, std::move(idle));
    try {
        return PooledConnection(*this, Connection::Open(m_config));
    } catch (...) {
        // Gives the reserved slot back and wakes a waiter, which can now try to open a connection
        // itself.
        std::lock_guard lock(m_mutex);
        --m_open;
        m_returned.notify_one();
        throw;
    }
}

PooledConnection ConnectionPool::Acquire()
{
    std::unique_lock lock(m_mutex);
    // A wake-up promises nothing: another caller may have taken the connection or slot first, so
    // both are looked for again.
    for (;;) {
        bool reserved = false;
        std::unique_ptr<Connection> idle = TakeIdleOrReserve(reserved);
        if (idle || reserved) {
            lock.unlock();
            return Finish(std::move(idle), reserved);
        }
        m_returned.wait(lock);
    }
}

std::optional<PooledConnection> ConnectionPool::TryAcquire()
{
    std::unique_lock lock(m_mutex);
    bool reserved = false;
    std::unique_ptr<Connection> idle = TakeIdleOrReserve(reserved);
    if (!idle && !reserved)
        return std::nullopt;
    lock.unlock();
    return Finish(std::move(idle), reserved);
}

std::size_t ConnectionPool::OpenCount() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

void ConnectionPool::Return(std::unique_ptr<Connection> connection)
{
    bool keep = true;
    try {
        // Ends a transaction the borrower left open; without one it does nothing. If the rollback
        // raises, the connection is dropped instead of reused.
        connection->Rollback();
        keep = connection->IsUsable();
    } catch (...) {
        keep = false;
    }
    // Closed before the lock is taken, so that a slow close does not hold up other callers.
    if (!keep)
        connection.reset();
    std::lock_guard lock(m_mutex);
    if (keep)
        m_idle.push_back(std::move(connection));
    else
        --m_open;
    m_returned.notify_one();
}

} // namespace appsv::storage
