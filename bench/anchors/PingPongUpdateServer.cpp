// The anchor of one save over TCP: a loopback server that answers every
// byte it reads with one byte, after BEGIN IMMEDIATE, one bound UPDATE of a
// company's record and COMMIT on the SQLite file, with the settings the
// application server opens it with (WAL, synchronous=FULL). Prints its port,
// serves one client until it hangs up.
//   anchor_pingpong_server DATABASE COMPANY
#include <sqlite3.h>

#include <array>
#include <cstdio>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Owns the SQLite handle and three statements prepared once, so that each Save pays for running
// them and not for parsing. The constructor does not throw: a failed step leaves Ok false, and
// Save may be called only when Ok is true.
class Database {
public:
    Database(const char* path, const char* company)
    {
        m_ok = sqlite3_open_v2(path, &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)
                == SQLITE_OK;
        m_ok = m_ok && Prepare("BEGIN IMMEDIATE", m_begin) && Prepare("COMMIT", m_commit)
            && Prepare("UPDATE WOPMB SET MB001 = ?, FLAG = FLAG + 1 WHERE COMPANY = ?", m_update);
        // The company is bound once, as a copy, and serves every Save, because sqlite3_reset keeps
        // the bindings.
        if (m_ok)
            sqlite3_bind_text(m_update, 2, company, -1, SQLITE_TRANSIENT);
    }
    ~Database()
    {
        // Statements go before the handle, since sqlite3_close refuses to close while one is left.
        // Those never prepared are null, which sqlite3_finalize accepts.
        for (sqlite3_stmt* stmt : {m_begin, m_commit, m_update})
            sqlite3_finalize(stmt);
        sqlite3_close(m_db);
    }
    bool Ok() const { return m_ok; }

    bool Save(bool flip)
    {
        sqlite3_bind_text(m_update, 1, flip ? "Y" : "N", 1, SQLITE_STATIC);
        return Step(m_begin) && Step(m_update) && Step(m_commit);
    }

private:
    bool Prepare(const char* sql, sqlite3_stmt*& stmt)
    {
        return sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK;
    }
    static bool Step(sqlite3_stmt* stmt)
    {
        const bool done = sqlite3_step(stmt) == SQLITE_DONE;
        // The reset makes the statement ready for the next Save and ends its run before the next
        // statement steps.
        sqlite3_reset(stmt);
        return done;
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_update = nullptr;
    bool m_ok = false;
};

// The port in the address stays 0, so the system picks a free one; getsockname then reads back
// which it was. Answers the listening descriptor, or -1 on failure.
int Listen(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATABASE COMPANY\n", argv[0]);
        return 1;
    }
    Database db(argv[1], argv[2]);
    int port = 0;
    const int listener = Listen(port);
    if (!db.Ok() || listener < 0) {
        std::fprintf(stderr, "anchor: cannot open %s or listen\n", argv[1]);
        return 2;
    }
    std::printf("%d\n", port);
    // Into a pipe stdout is buffered in full: without the flush, a parent process would wait for
    // the port while this one blocks in accept.
    std::fflush(stdout);
    const int client = ::accept(listener, nullptr, nullptr);
    // Without TCP_NODELAY the kernel may hold a small reply back until earlier data is
    // acknowledged, and that delay would be measured as part of the save.
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    char byte = 0;
    bool flip = false;
    // The loop ends when the client hangs up (read answers 0) or on an error. The flag turns
    // before each save, so the first writes Y, the second N, and each save changes the value the
    // one before it wrote. The reply is 1 for a completed save and 0 for a failed one.
    while (::read(client, &byte, 1) == 1) {
        flip = !flip;
        byte = db.Save(flip) ? 1 : 0;
        if (::write(client, &byte, 1) != 1)
            break;
    }
    ::close(client);
    ::close(listener);
    return 0;
}
