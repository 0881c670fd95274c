/*
 * Issues random login tickets and looks them up or revokes them through TicketRepository, taking a
 * pooled connection in each call. Issue returns the plain ticket but stores only its Digest, so
 * callers of Find and Revoke must pass the ticket through Digest first.
 */
#include "appserver/server/TicketStore.h"

#include "appserver/server/UnixClock.h"
#include <sodium.h>

#include <stdexcept>

namespace appsv {

namespace {

template <std::size_t N>
std::string Hex(const unsigned char (&bytes)[N])
{
    // Two digits per byte plus the terminating zero: 32 bytes need 65 characters.
    char hex[N * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, N);
    return hex;
}

} // namespace

TicketStore::TicketStore(storage::ConnectionPool& pool, std::chrono::seconds lifetime)
    : m_pool(pool)
    , m_lifetime(lifetime)
{
    // Zero and 1 (already initialised) both count as success, so several stores can be
    // constructed.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

std::string TicketStore::Issue(const Holder& holder)
{
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    const std::string ticket = Hex(bytes);
    const std::int64_t now = UnixMillis();
    auto db = m_pool.Acquire();
    // The expiry is in milliseconds like UnixMillis: the default 12 hours add 43,200,000.
    storage::TicketRepository(*db).Add(
        Digest(ticket), holder, now + std::chrono::duration_cast<std::chrono::milliseconds>(m_lifetime).count(), now);
    return ticket;
}

std::optional<TicketStore::Holder> TicketStore::Find(const std::string& digest)
{
    if (digest.empty())
        return std::nullopt;
    auto db = m_pool.Acquire();
    return storage::TicketRepository(*db).Find(digest, UnixMillis());
}

void TicketStore::Revoke(const std::string& digest)
{
    auto db = m_pool.Acquire();
    storage::TicketRepository(*db).Remove(digest);
}

std::string TicketStore::Digest(const std::string& ticket)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(ticket.data()), ticket.size());
    return Hex(digest);
}

} // namespace appsv
