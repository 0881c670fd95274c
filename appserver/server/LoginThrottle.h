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
    // An attempt counts as a failure until its password proves right, so
    // that parallel attempts of one subject take successive slots.
    storage::LoginFailureState Claim(storage::LoginFailureState state, std::int64_t now) const;
    // After a wrong password: a user may now be locked out.
    storage::LoginFailureState Failed(storage::LoginFailureState state, storage::LoginSubjectKind kind) const;
    // After a right password, for a peer (a user's failures are forgotten):
    // the claimed attempt and its wait are taken back, so that one user's
    // login does not hold up the others behind the same address.
    static storage::LoginFailureState Succeeded(storage::LoginFailureState state);

    const LoginThrottleSettings& Settings() const { return m_settings; }

private:
    std::int64_t DelayAfter(std::int64_t failures) const;

    LoginThrottleSettings m_settings;
};

} // namespace appsv
