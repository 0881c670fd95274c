#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace appsv {

// Login tickets of the daemon: the host object hands one out after a login
// with the password; a TCP connection presents it before it may log a
// program in as that user. Thread-safe.
class TicketStore {
public:
    struct Holder {
        std::string UserId;
        std::string CompanyId;
    };

    explicit TicketStore(std::chrono::seconds lifetime = std::chrono::hours(12));

    // A new random ticket (64 hexadecimal digits) for the user and company.
    std::string Issue(const std::string& userId, const std::string& companyId);
    // The holder of a ticket that is known and not expired.
    std::optional<Holder> Check(const std::string& ticket);

private:
    struct Entry {
        Holder Who;
        std::chrono::steady_clock::time_point Expires;
    };
    void DropExpired(std::chrono::steady_clock::time_point now);

    std::chrono::seconds m_lifetime;
    std::mutex m_mutex;
    std::map<std::string, Entry> m_tickets;
};

} // namespace appsv
