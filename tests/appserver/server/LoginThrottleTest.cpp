/*
 * Checks the throttle's arithmetic without a daemon, a clock or a database: the tests pass in a
 * failure state and a time in milliseconds and look at the state or verdict that comes back. Claim
 * counts an attempt as failed in advance and sets the next permitted time, Holds tells whether an
 * attempt must be refused, and Failed decides on the lock-out.
 */
#include "appserver/server/LoginThrottle.h"

#include <gtest/gtest.h>

namespace appsv {
namespace {

using storage::LoginFailureState;
using storage::LoginSubjectKind;
using namespace std::chrono_literals;

LoginThrottleSettings Settings()
{
    LoginThrottleSettings s;
    s.FreeAttempts = 3;
    s.BackOff = 100ms;
    s.MaxBackOff = 1000ms;
    s.LockAfter = 6;
    s.ResetAfter = 60s;
    return s;
}

TEST(LoginThrottle, TheWaitDoublesAfterTheFreeAttemptsUpToItsCap)
{
    const LoginThrottle throttle(Settings());
    struct Case {
        std::int64_t FailuresBefore;
        std::int64_t Wait; // before the next attempt, once this one failed
    };
    // The third failure, with two before it, starts the wait at 100 ms, and the sixth gives 800.
    // The seventh would give 1600 and is cut to 1000. With 60 before, plain doubling would no
    // longer fit 64 bits, so the cap must hold there too.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 100}, Case{3, 200}, Case{4, 400}, Case{5, 800},
                          Case{6, 1000}, Case{60, 1000}}) {
        const LoginFailureState state = throttle.Claim({c.FailuresBefore, 5000, 0, false}, 10000);
        EXPECT_EQ(state.Failures, c.FailuresBefore + 1) << c.FailuresBefore;
        EXPECT_EQ(state.LastAttempt, 10000);
        EXPECT_EQ(state.NextAllowed - 10000, c.Wait) << c.FailuresBefore;
    }
}

TEST(LoginThrottle, HoldsWhileWaitingOrLockedAndForgetsOldFailures)
{
    const LoginThrottle throttle(Settings());
    EXPECT_FALSE(throttle.Holds({}, 0));
    // Held up to, but not including, the permitted time: 501 still holds at 500, while 500 does
    // not.
    EXPECT_TRUE(throttle.Holds({4, 0, 501, false}, 500));
    EXPECT_FALSE(throttle.Holds({4, 0, 500, false}, 500));
    EXPECT_TRUE(throttle.Holds({4, 0, 0, true}, 1'000'000));
    // A minute of quiet starts the count again, but not for a locked-out user.
    EXPECT_EQ(throttle.Claim({5, 1000, 1000, false}, 61'001).Failures, 1);
    EXPECT_EQ(throttle.Claim({5, 1000, 1000, true}, 61'001).Failures, 6);
}

TEST(LoginThrottle, OnlyUsersAreLockedOut)
{
    const LoginThrottle throttle(Settings());
    EXPECT_FALSE(throttle.Failed({5, 0, 0, false}, LoginSubjectKind::User).Locked);
    EXPECT_TRUE(throttle.Failed({6, 0, 0, false}, LoginSubjectKind::User).Locked);
    EXPECT_FALSE(throttle.Failed({60, 0, 0, false}, LoginSubjectKind::Peer).Locked);
    // A LockAfter of zero turns the lock-out off, even after 60 failures.
    LoginThrottleSettings never = Settings();
    never.LockAfter = 0;
    EXPECT_FALSE(LoginThrottle(never).Failed({60, 0, 0, false}, LoginSubjectKind::User).Locked);
}

} // namespace
} // namespace appsv
