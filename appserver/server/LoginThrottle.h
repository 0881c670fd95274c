#pragma once

#include "appserver/storage/LoginFailureRepository.h"

#include <chrono>
#include <cstdint>

namespace appsv {

// How failed password logins are slowed ([Login] of PivotraS.ini): the
// first FreeAttempts failures of a user or a peer cost nothing; then each
// further attempt must wait BackOff, doubled at every failure up to
// MaxBackOff. A user whose failures reach LockAfter is locked out until
// `pivotra user unlock`. Failures older than ResetAfter are forgotten.
struct LoginThrottleSettings {
    int FreeAttempts = 3;
    std::chrono::milliseconds BackOff{1000};
    std::chrono::milliseconds MaxBackOff{60000};
    int LockAfter = 10; // 0: never
    std::chrono::milliseconds ResetAfter{std::chrono::minutes(15)};
};

// The pure rules over one subject's state; times are Unix milliseconds.
class LoginThrottle {
public:
    explicit LoginThrottle(LoginThrottleSettings settings = {})
        : m_settings(settings)
    {
    }

    // An attempt now is refused unchecked: locked out or still waiting.
    bool Holds(const storage::LoginFailureState& state, std::int64_t now) const;
    // Counts one failed attempt. A user's attempt is counted before its
    // password is checked, so that parallel guesses at one account take
    // successive slots; a peer's only once a check failed, so that users
    // behind one address who log in at the same moment do not hold each
    // other back.
    storage::LoginFailureState Claim(storage::LoginFailureState state, std::int64_t now) const;
    // After a wrong password: a user may now be locked out.
    storage::LoginFailureState Failed(storage::LoginFailureState state, storage::LoginSubjectKind kind) const;

    const LoginThrottleSettings& Settings() const { return m_settings; }

private:
    std::int64_t DelayAfter(std::int64_t failures) const;

    LoginThrottleSettings m_settings;
};

} // namespace appsv
