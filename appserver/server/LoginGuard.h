#pragma once

#include "appserver/server/LoginThrottle.h"
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/ConnectionPool.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>

namespace appsv {

// Password logins under attack. The hash runs without a pooled database
// connection and only a few at a time, so guessers cannot starve the users
// already logged in of connections, processors or memory; failures are
// counted per user and per peer in the database (LoginThrottle's rules), so
// every server on it slows the same guesser. Every refusal looks the same
// to the caller: one answer, and about the time of one hash. Thread-safe.
class LoginGuard {
public:
    using LogSink = std::function<void(const std::string& line)>;

    LoginGuard(storage::ConnectionPool& pool, LoginThrottleSettings settings, LogSink log);

    // The account when the user is active, the password right and neither
    // the user nor the peer (empty: in process) is held back.
    std::optional<storage::UserAccount> Check(const std::string& userId, const std::string& password,
                                              const std::string& peer);

private:
    enum class Admission { Admitted, Held };
    Admission Admit(const std::string& userId, const std::string& peer);
    void Settle(const std::string& userId, const std::string& peer, bool right);
    bool Verify(const std::string& hash, const std::string& password);
    const std::string& Decoy();
    // A refusal that checked nothing still takes about a hash's time.
    void PadRefusal();

    storage::ConnectionPool& m_pool;
    LoginThrottle m_throttle;
    LogSink m_log;
    std::counting_semaphore<> m_hashSlots;
    std::once_flag m_decoyOnce;
    std::string m_decoy;
    std::atomic<std::int64_t> m_hashMicros{0};
};

} // namespace appsv
