#pragma once

#include "appserver/storage/Connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace appsv::storage {

struct TicketHolder {
    std::string UserId;
    std::string CompanyId;
};

// Login tickets shared by every server on the database. Only a digest of a
// ticket is stored, so reading the table gives nobody a usable ticket. Times
// are Unix milliseconds.
class TicketRepository {
public:
    explicit TicketRepository(Connection& connection)
        : m_connection(connection)
    {
    }

    // Stores a ticket and drops the expired ones.
    void Add(std::string_view digest, const TicketHolder& holder, std::int64_t expires, std::int64_t now);
    // The holder of a ticket that is stored, not expired, and whose user is
    // still active.
    std::optional<TicketHolder> Find(std::string_view digest, std::int64_t now);
    bool Remove(std::string_view digest);
    // Revokes every ticket of the user; answers how many there were.
    std::int64_t RemoveUser(std::string_view userId);

private:
    Connection& m_connection;
};

} // namespace appsv::storage
