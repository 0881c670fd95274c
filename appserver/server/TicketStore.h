#pragma once

#include "appserver/storage/ConnectionPool.h"
#include "appserver/storage/TicketRepository.h"

#include <chrono>
#include <optional>
#include <string>

namespace appsv {

// Login tickets: the host object hands one out after a login with the
// password; a TCP connection presents it before it may log a program in as
// that user. Kept in the database (as digests), so every daemon on it
// accepts a ticket any of them issued, and a revoked one none. Thread-safe.
class TicketStore {
public:
    using Holder = storage::TicketHolder;

    explicit TicketStore(storage::ConnectionPool& pool, std::chrono::seconds lifetime = std::chrono::hours(12));

    // A new random ticket (64 hexadecimal digits) for the user and company.
    std::string Issue(const Holder& holder);
    // The holder of a ticket that is known, not expired nor revoked, and
    // whose user is active; by the ticket's digest.
    std::optional<Holder> Find(const std::string& digest);
    void Revoke(const std::string& digest);

    // What is stored of a ticket (SHA-256, hexadecimal).
    static std::string Digest(const std::string& ticket);

private:
    storage::ConnectionPool& m_pool;
    std::chrono::seconds m_lifetime;
};

} // namespace appsv
