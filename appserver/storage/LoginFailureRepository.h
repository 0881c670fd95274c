#pragma once

#include "appserver/storage/Connection.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace appsv::storage {

// Who failed to log in: a user ID as given (known or not, so that throttling
// tells nothing about which users exist) or a peer address.
enum class LoginSubjectKind : char { User = 'U', Peer = 'P' };

struct LoginSubject {
    LoginSubjectKind Kind = LoginSubjectKind::User;
    std::string Key;
};

// The failure count of one subject; times are Unix milliseconds.
struct LoginFailureState {
    std::int64_t Failures = 0;
    std::int64_t LastAttempt = 0;
    std::int64_t NextAllowed = 0;
    bool Locked = false;
    bool operator==(const LoginFailureState&) const = default;
};

// Failed logins shared by every server on the database.
class LoginFailureRepository {
public:
    explicit LoginFailureRepository(Connection& connection)
        : m_connection(connection)
    {
    }

    // Inside a transaction: the subject's state, its row locked until the
    // transaction ends, so that two servers judging the same subject queue up.
    LoginFailureState Lock(const LoginSubject& subject);
    void Store(const LoginSubject& subject, const LoginFailureState& state);
    void Forget(const LoginSubject& subject);
    // Lifts the user's lock-out and forgets his failures; false when there
    // were none.
    bool Unlock(std::string_view userId);

    // Keys longer than a row holds are cut; no real user ID is that long.
    static std::string KeyOf(std::string_view text);

private:
    Connection& m_connection;
};

} // namespace appsv::storage
