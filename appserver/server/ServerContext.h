#pragma once

#include "appserver/server/LoginGuard.h"
#include "appserver/server/TicketStore.h"
#include "appserver/storage/ConnectionPool.h"

#include <functional>
#include <memory>
#include <string>

namespace appsv {

// What every server object of one process shares: the database pool, the
// login tickets, the password check and the log. Thread-safe.
class ServerContext {
public:
    using LogSink = std::function<void(const std::string& line)>;

    struct Options {
        storage::ConnectionConfig Database;
        std::size_t PoolSize = 16;
        // Over TCP a program login needs a ticket of the host's password login.
        bool RequireTicket = false;
        LogSink Log; // none: lines go to the alert log "appsv08s"
        LoginThrottleSettings Throttle;
        // The process named in the change history; empty: program@host pid N.
        std::string ServedBy;
    };

    // Opens one connection at once and brings the schema up to date, so a
    // database that cannot be reached fails here with its name.
    explicit ServerContext(Options options);

    // The context of in-process servers: from the installation
    // (ReadInstalledServer), shared by every object using the same database
    // and closed with the last of them. Raises when the installation or its
    // database cannot be used; the next call tries again.
    static std::shared_ptr<ServerContext> ForInstallation();

    storage::PooledConnection Database() { return m_pool.Acquire(); }
    const storage::ConnectionConfig& DatabaseConfig() const { return m_options.Database; }
    TicketStore& Tickets() { return m_tickets; }
    LoginGuard& Logins() { return m_logins; }
    bool RequireTicket() const { return m_options.RequireTicket; }
    const std::string& ServedBy() const { return m_options.ServedBy; }
    // One line; the caller keeps secrets out of it.
    void Log(const std::string& line) const;

private:
    Options m_options;
    storage::ConnectionPool m_pool;
    TicketStore m_tickets;
    LoginGuard m_logins;
};

// The context of a server object: given (the daemon's), or the
// installation's, looked up on first use so that an object can be created
// before its database is reachable and report the failure on its first call.
class ContextHandle {
public:
    explicit ContextHandle(std::shared_ptr<ServerContext> context = nullptr)
        : m_context(std::move(context))
    {
    }
    ServerContext& Get();

private:
    std::shared_ptr<ServerContext> m_context;
};

// Text from a client made fit for a log line: control bytes become "?" and
// it is cut to 64 bytes.
std::string LogText(const std::string& text);

} // namespace appsv
