/*
 * Works out waits and lock-outs on plain values, without a clock or a database: the caller loads a
 * state, passes it through Claim and Failed, and stores the result.
 */
#include "appserver/server/LoginThrottle.h"

#include <algorithm>

namespace appsv {

bool LoginThrottle::Holds(const storage::LoginFailureState& state, std::int64_t now) const
{
    return state.Locked || state.NextAllowed > now;
}

storage::LoginFailureState LoginThrottle::Claim(storage::LoginFailureState state, std::int64_t now) const
{
    // A locked user's count is kept however old it is.
    if (!state.Locked && now - state.LastAttempt > m_settings.ResetAfter.count())
        state.Failures = 0;
    ++state.Failures;
    state.LastAttempt = now;
    state.NextAllowed = now + DelayAfter(state.Failures);
    return state;
}

storage::LoginFailureState LoginThrottle::Failed(storage::LoginFailureState state, storage::LoginSubjectKind kind) const
{
    if (kind == storage::LoginSubjectKind::User && m_settings.LockAfter > 0 && state.Failures >= m_settings.LockAfter)
        state.Locked = true;
    return state;
}

std::int64_t LoginThrottle::DelayAfter(std::int64_t failures) const
{
    // With the defaults, failures 1 and 2 cost nothing, the 3rd brings 1 second, the 4th 2
    // seconds, and the 9th would bring 64 seconds but is cut to 60.
    if (failures < m_settings.FreeAttempts)
        return 0;
    const std::int64_t doublings = std::min<std::int64_t>(failures - m_settings.FreeAttempts, 40);
    const std::int64_t max = m_settings.MaxBackOff.count();
    std::int64_t delay = m_settings.BackOff.count();
    for (std::int64_t i = 0; i < doublings && delay < max; ++i)
        delay *= 2;
    return std::min(delay, max);
}

} // namespace appsv
