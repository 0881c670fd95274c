#include "appserver/server/TicketStore.h"

#include <sodium.h>

#include <stdexcept>

namespace appsv {

TicketStore::TicketStore(std::chrono::seconds lifetime)
    : m_lifetime(lifetime)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

std::string TicketStore::Issue(const std::string& userId, const std::string& companyId)
{
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_mutex);
    DropExpired(now);
    m_tickets[hex] = Entry{Holder{userId, companyId}, now + m_lifetime};
    return hex;
}

std::optional<TicketStore::Holder> TicketStore::Check(const std::string& ticket)
{
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_mutex);
    DropExpired(now);
    auto found = m_tickets.find(ticket);
    if (found == m_tickets.end())
        return std::nullopt;
    return found->second.Who;
}

void TicketStore::DropExpired(std::chrono::steady_clock::time_point now)
{
    for (auto it = m_tickets.begin(); it != m_tickets.end();)
        it = it->second.Expires <= now ? m_tickets.erase(it) : std::next(it);
}

} // namespace appsv
