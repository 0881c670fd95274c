/*
 * Stores, looks up and revokes login tickets by digest, one SQL statement per step. The caller
 * supplies the digest and the current time, so nothing here hashes or reads a clock.
 */
#include "appserver/storage/TicketRepository.h"

namespace appsv::storage {

void TicketRepository::Add(std::string_view digest, const TicketHolder& holder, std::int64_t expires, std::int64_t now)
{
    // The bound matches Find: a ticket with EXPIRES 1000 is already refused at now = 1000 and may
    // be deleted then.
    m_connection.Execute("DELETE FROM LOGIN_TICKET WHERE EXPIRES <= ?", { now });
    m_connection.Execute("INSERT INTO LOGIN_TICKET (TICKET_HASH, USER_ID, COMPANY_ID, EXPIRES) VALUES (?, ?, ?, ?)",
        { digest, holder.UserId, holder.CompanyId, expires });
}

std::optional<TicketHolder> TicketRepository::Find(std::string_view digest, std::int64_t now)
{
    // The join checks the user at every lookup, so deactivating a user disables the tickets
    // without deleting them.
    Result result = m_connection.Query("SELECT T.USER_ID, T.COMPANY_ID FROM LOGIN_TICKET T"
                                       " JOIN USERS U ON U.USER_ID = T.USER_ID"
                                       " WHERE T.TICKET_HASH = ? AND T.EXPIRES > ? AND U.ACTIVE = 'Y'",
        { digest, now });
    if (result.Rows.empty())
        return std::nullopt;
    const Row& row = result.Rows.front();
    return TicketHolder { row.Text("USER_ID"), row.Text("COMPANY_ID") };
}

bool TicketRepository::Remove(std::string_view digest)
{
    return m_connection.Execute("DELETE FROM LOGIN_TICKET WHERE TICKET_HASH = ?", { digest }) == 1;
}

std::int64_t TicketRepository::RemoveUser(std::string_view userId)
{
    return m_connection.Execute("DELETE FROM LOGIN_TICKET WHERE USER_ID = ?", { userId });
}

} // namespace appsv::storage
