#include "appserver/storage/SqliteConnection.h"

#include "appserver/storage/SqliteStatement.h"
#include "appserver/storage/StorageError.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace appsv::storage {

namespace {

StorageErrorKind KindOf(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return StorageErrorKind::Busy;
    case SQLITE_CONSTRAINT: return StorageErrorKind::Constraint;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_PERM:
    case SQLITE_AUTH: return StorageErrorKind::Connection;
    default: return StorageErrorKind::Engine;
    }
}


// The file holds password hashes: a new one is readable by its owner only
// (SQLite gives its -wal and -shm files the same mode).
void CreatePrivately(const std::string& path)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

SqliteConnection::SqliteConnection(const ConnectionConfig& config)
    : Connection(config)
{
    CreatePrivately(config.FilePath);
    int rc = sqlite3_open_v2(config.FilePath.c_str(), &m_db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StorageError(StorageErrorKind::Connection,
            "cannot open " + config.Describe() + ": " + message, std::to_string(rc));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, config.BusyTimeoutMs);
    try {
        // journal_mode answers a row; a file that is not a database fails here.
        ExecPlain("PRAGMA journal_mode=WAL");
        ExecPlain("PRAGMA synchronous=FULL");
        ExecPlain("PRAGMA foreign_keys=ON");
        m_begin = std::make_unique<SqliteStatement>(*this, Sql("BEGIN IMMEDIATE"));
        m_commit = std::make_unique<SqliteStatement>(*this, Sql("COMMIT"));
        m_rollback = std::make_unique<SqliteStatement>(*this, Sql("ROLLBACK"));
    } catch (const StorageError& error) {
        DropStatements();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StorageError(StorageErrorKind::Connection, "cannot open " + config.Describe() + ": " + error.Message(),
            error.EngineCode());
    }
}

SqliteConnection::~SqliteConnection()
{
    if (InTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    DropStatements();
    sqlite3_close_v2(m_db);
}

void SqliteConnection::DropStatements()
{
    m_cache.clear();
    m_begin.reset();
    m_commit.reset();
    m_rollback.reset();
}

void SqliteConnection::Fail(int code, std::string_view context)
{
    NoteStatementFailed();
    int extended = sqlite3_extended_errcode(m_db);
    if ((extended & 0xff) != (code & 0xff))
        extended = code;
    throw StorageError(KindOf(extended), std::string("SQLite error while ") + std::string(context) + ": "
            + sqlite3_errmsg(m_db), std::to_string(extended));
}

std::unique_ptr<Statement> SqliteConnection::Prepare(Sql sql)
{
    return std::make_unique<SqliteStatement>(*this, sql);
}

Result SqliteConnection::RunOnce(Sql sql, const Params& params)
{
    // Statements are made from literals only, so the cache holds at most one
    // entry per statement the program contains.
    auto found = m_cache.find(sql.Text());
    if (found == m_cache.end())
        found = m_cache.emplace(std::string(sql.Text()), std::make_unique<SqliteStatement>(*this, sql)).first;
    return found->second->Run(params);
}

void SqliteConnection::ExecPlain(const char* sql)
{
    int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Fail(rc, sql);
}

void SqliteConnection::RunBegin()
{
    m_begin->Run({});
}

void SqliteConnection::RunCommit()
{
    m_commit->Run({});
}

void SqliteConnection::RunRollback()
{
    // After some errors SQLite has already rolled back on its own.
    if (!sqlite3_get_autocommit(m_db))
        m_rollback->Run({});
}

void SqliteConnection::RunScript(std::string_view script)
{
    std::string text(script);
    // A schema script may change what the kept statements read.
    m_cache.clear();
    int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Fail(rc, "running a schema script");
}

} // namespace appsv::storage
