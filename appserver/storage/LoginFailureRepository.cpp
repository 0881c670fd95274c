#include "appserver/storage/LoginFailureRepository.h"

#include "appserver/storage/StorageError.h"

namespace appsv::storage {

namespace {

constexpr std::size_t kMaxKey = 64; // LOGIN_FAILURE.SUBJECT

std::string KindText(const LoginSubject& subject)
{
    return std::string(1, static_cast<char>(subject.Kind));
}

} // namespace

std::string LoginFailureRepository::KeyOf(std::string_view text)
{
    return std::string(text.substr(0, kMaxKey));
}

LoginFailureState LoginFailureRepository::Lock(const LoginSubject& subject)
{
    const std::string kind = KindText(subject);
    const std::string key = KeyOf(subject.Key);
    // A successful login from the same peer may delete the row between the
    // insert that found it and the read (PostgreSQL reads each statement's
    // latest committed rows): the row is then made again. Each round waits
    // for the other login's commit, so a few rounds always suffice.
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        m_connection.Execute("INSERT INTO LOGIN_FAILURE (SUBJECT_KIND, SUBJECT) VALUES (?, ?)"
                             " ON CONFLICT (SUBJECT_KIND, SUBJECT) DO NOTHING",
            { kind, key });
        // A write takes the row lock on PostgreSQL (SQLite holds the database's
        // write lock from Begin); the read after it sees the latest committed row.
        m_connection.Execute("UPDATE LOGIN_FAILURE SET FAILURES = FAILURES WHERE SUBJECT_KIND = ? AND SUBJECT = ?",
            { kind, key });
        const Result result = m_connection.Query("SELECT FAILURES, LAST_ATTEMPT, NEXT_ALLOWED, LOCKED FROM LOGIN_FAILURE"
                                                 " WHERE SUBJECT_KIND = ? AND SUBJECT = ?",
            { kind, key });
        if (result.Rows.empty())
            continue;
        const Row& row = result.Rows.front();
        return { row.Integer("FAILURES"), row.Integer("LAST_ATTEMPT"), row.Integer("NEXT_ALLOWED"),
            row.Text("LOCKED") == "Y" };
    }
    throw StorageError(StorageErrorKind::Busy, "the login-failure row of " + key + " kept vanishing under concurrent logins");
}

void LoginFailureRepository::Store(const LoginSubject& subject, const LoginFailureState& state)
{
    m_connection.Execute("UPDATE LOGIN_FAILURE SET FAILURES = ?, LAST_ATTEMPT = ?, NEXT_ALLOWED = ?, LOCKED = ?"
                         " WHERE SUBJECT_KIND = ? AND SUBJECT = ?",
        { state.Failures, state.LastAttempt, state.NextAllowed, state.Locked ? "Y" : "N", KindText(subject),
            KeyOf(subject.Key) });
}

void LoginFailureRepository::Forget(const LoginSubject& subject)
{
    m_connection.Execute("DELETE FROM LOGIN_FAILURE WHERE SUBJECT_KIND = ? AND SUBJECT = ?",
        { KindText(subject), KeyOf(subject.Key) });
}

bool LoginFailureRepository::Unlock(std::string_view userId)
{
    return m_connection.Execute("DELETE FROM LOGIN_FAILURE WHERE SUBJECT_KIND = 'U' AND SUBJECT = ?",
               { KeyOf(userId) })
        > 0;
}

} // namespace appsv::storage
