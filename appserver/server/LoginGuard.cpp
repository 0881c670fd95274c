/*
 * Checks a password login in three steps: Admit claims an attempt or refuses it, Verify runs the
 * costly hash, and Settle records how it ended. Admit and Settle each use a pooled connection and
 * a transaction of their own, and no connection is held while the password is verified. The state
 * that links the steps lies in the failure rows of the database, not in this object. An unknown
 * user is verified against a decoy hash, and a held-back login sleeps for the last measured hash
 * time.
 */
#include "appserver/server/LoginGuard.h"

#include "appserver/server/UnixClock.h"
#include "appserver/storage/PasswordHash.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace appsv {

namespace {

using storage::LoginFailureRepository;
using storage::LoginFailureState;
using storage::LoginSubject;
using storage::LoginSubjectKind;

// Each Argon2id check takes tens of MiB; a few at once keep the daemon small
// and leave processors to the users who are logged in.
std::ptrdiff_t HashSlots()
{
    // A quarter of the processors, within 1 to 4: 2 processors give 1 slot, 8 give 2 and 64 give
    // 4. The lower bound also covers hardware_concurrency answering 0 when the number is unknown;
    // with no slots every login would wait forever.
    return std::clamp<std::ptrdiff_t>(std::thread::hardware_concurrency() / 4, 1, 4);
}

std::vector<LoginSubject> SubjectsOf(const std::string& userId, const std::string& peer)
{
    // The user first, then the peer: every server locks the rows in that order.
    std::vector<LoginSubject> subjects{{LoginSubjectKind::User, userId}};
    if (!peer.empty())
        subjects.push_back({LoginSubjectKind::Peer, peer});
    return subjects;
}

} // namespace

// The pool is kept by reference and must outlive the guard.
LoginGuard::LoginGuard(storage::ConnectionPool& pool, LoginThrottleSettings settings, LogSink log)
    : m_pool(pool)
    , m_throttle(settings)
    , m_log(std::move(log))
    , m_hashSlots(HashSlots())
{
}

std::optional<storage::UserAccount> LoginGuard::Check(const std::string& userId, const std::string& password,
                                                      const std::string& peer)
{
    if (Admit(userId, peer) == Admission::Held) {
        PadRefusal();
        return std::nullopt;
    }
    std::optional<storage::Credentials> found;
    {
        // The inner block gives the connection back before the hash starts.
        auto db = m_pool.Acquire();
        found = storage::AccountRepository(*db).FindCredentials(userId);
    }
    // Verify must stand on the left of the &&, so that the hash also runs for an unknown user. The
    // test of `found` after it keeps a match with the decoy from counting as a login.
    const bool right = Verify(found ? found->PasswordHash : Decoy(), password) && found;
    Settle(userId, peer, right);
    // Inactivity is looked at only after the attempt is settled, so a right password clears the
    // user's failures even when the account is then refused.
    if (!right || !found->User.Active)
        return std::nullopt;
    return found->User;
}

LoginGuard::Admission LoginGuard::Admit(const std::string& userId, const std::string& peer)
{
    const std::int64_t now = UnixMillis();
    auto db = m_pool.Acquire();
    storage::Transaction transaction(*db);
    LoginFailureRepository failures(*db);
    // Claims are gathered first and stored only after every subject has passed. A peer that is
    // held back therefore leaves the user's count as it was.
    std::vector<std::pair<LoginSubject, LoginFailureState>> claimed;
    for (const LoginSubject& subject : SubjectsOf(userId, peer)) {
        const LoginFailureState state = failures.Lock(subject);
        if (m_throttle.Holds(state, now)) {
            m_log(std::string(state.Locked ? "Locked-out" : "Held-back") + " login refused unchecked: "
                  + (subject.Kind == LoginSubjectKind::User ? "user" : "peer") + " with "
                  + std::to_string(state.Failures) + " failures");
            return Admission::Held; // the transaction rolls back: nothing counted
        }
        if (subject.Kind == LoginSubjectKind::User)
            claimed.emplace_back(subject, m_throttle.Claim(state, now));
    }
    for (const auto& [subject, state] : claimed)
        failures.Store(subject, state);
    transaction.Commit();
    return Admission::Admitted;
}

void LoginGuard::Settle(const std::string& userId, const std::string& peer, bool right)
{
    const std::int64_t now = UnixMillis();
    auto db = m_pool.Acquire();
    storage::Transaction transaction(*db);
    LoginFailureRepository failures(*db);
    for (const LoginSubject& subject : SubjectsOf(userId, peer)) {
        const bool user = subject.Kind == LoginSubjectKind::User;
        if (right) {
            // The user's claimed attempt and earlier failures are forgotten;
            // the peer's failures stay, whoever else behind it logs in.
            if (user)
                failures.Forget(subject);
            continue;
        }
        const LoginFailureState state = failures.Lock(subject);
        // The user's failure was already counted by Admit, so its state is taken as it stands;
        // counting it again would double the failures. The peer's failure is counted here for the
        // first time.
        const LoginFailureState counted = user ? state : m_throttle.Claim(state, now);
        const LoginFailureState next = m_throttle.Failed(counted, subject.Kind);
        // Only the step from unlocked to locked is logged, so further failures of a locked user do
        // not repeat the line.
        if (next.Locked && !state.Locked)
            m_log("A user is locked out after " + std::to_string(next.Failures)
                  + " failed logins (pivotra user unlock lifts it)");
        failures.Store(subject, next);
    }
    transaction.Commit();
}

bool LoginGuard::Verify(const std::string& hash, const std::string& password)
{
    // The destructor returns the slot even when the check throws; a lost slot would lower the
    // number of parallel checks until the restart.
    struct Slot {
        std::counting_semaphore<>& Slots;
        explicit Slot(std::counting_semaphore<>& slots) : Slots(slots) { Slots.acquire(); }
        ~Slot() { Slots.release(); }
    } slot(m_hashSlots);
    // The clock starts after the slot is taken, so time spent queueing does not enter the measured
    // cost.
    const auto start = std::chrono::steady_clock::now();
    const bool right = storage::VerifyPassword(hash, password);
    m_hashMicros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                       .count();
    return right;
}

const std::string& LoginGuard::Decoy()
{
    // Logins may arrive in parallel, but the decoy is loaded once. If the loading throws, the flag
    // stays unset and the next call tries again.
    std::call_once(m_decoyOnce, [this] {
        auto db = m_pool.Acquire();
        storage::AccountRepository accounts(*db);
        m_decoy = accounts.DecoyHash();
        if (m_decoy.empty()) {
            // A database made before decoys were stored: made once, for good.
            accounts.SetDecoyHash(storage::NewDecoyHash());
            // Read back instead of keeping the value just made, so that the decoy in use is the
            // one the database holds.
            m_decoy = accounts.DecoyHash();
            m_log("No decoy password hash was stored; one was made for the database");
        }
    });
    return m_decoy;
}

void LoginGuard::PadRefusal()
{
    if (m_hashMicros == 0)
        Verify(Decoy(), std::string()); // measures what a check costs here
    std::this_thread::sleep_for(std::chrono::microseconds(m_hashMicros.load()));
}

} // namespace appsv
