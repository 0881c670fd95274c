#include "appserver/storage/LoginFailureRepository.h"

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
    m_connection.Execute("INSERT INTO LOGIN_FAILURE (SUBJECT_KIND, SUBJECT) VALUES (?, ?)"
                         " ON CONFLICT (SUBJECT_KIND, SUBJECT) DO NOTHING",
        { kind, key });
    // A write takes the row lock on PostgreSQL (SQLite holds the database's
    // write lock from Begin); the read after it sees the latest committed row.
    m_connection.Execute("UPDATE LOGIN_FAILURE SET FAILURES = FAILURES WHERE SUBJECT_KIND = ? AND SUBJECT = ?",
        { kind, key });
    const Row row = m_connection
                        .Query("SELECT FAILURES, LAST_ATTEMPT, NEXT_ALLOWED, LOCKED FROM LOGIN_FAILURE"
                               " WHERE SUBJECT_KIND = ? AND SUBJECT = ?",
                            { kind, key })
                        .Rows.at(0);
    return { row.Integer("FAILURES"), row.Integer("LAST_ATTEMPT"), row.Integer("NEXT_ALLOWED"),
        row.Text("LOCKED") == "Y" };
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
