#include "appserver/storage/SqliteConnection.h"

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

class SqliteStatement final : public Statement {
public:
    SqliteStatement(SqliteConnection& owner, Sql sql)
        : m_owner(owner)
    {
        TranslatedSql translated = TranslatePlaceholders(sql.Text(), Backend::SQLite);
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v3(owner.Handle(), translated.Text.c_str(), static_cast<int>(translated.Text.size()),
            SQLITE_PREPARE_PERSISTENT, &m_stmt, &tail);
        if (rc != SQLITE_OK)
            owner.Fail(rc, "preparing a statement");
        if (tail && *tail && std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos) {
            sqlite3_finalize(m_stmt);
            throw StorageError(StorageErrorKind::Usage, "a statement holds more than one SQL command");
        }
        m_paramCount = translated.ParamCount;
    }

    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }

    std::size_t ParamCount() const override { return m_paramCount; }

    Result Run(const Params& params) override
    {
        if (params.size() != m_paramCount)
            throw StorageError(StorageErrorKind::Usage,
                "statement expects " + std::to_string(m_paramCount) + " parameters, got " + std::to_string(params.size()));
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        for (std::size_t i = 0; i < params.size(); ++i)
            Bind(static_cast<int>(i + 1), params[i]);
        Result result;
        auto columns = std::make_shared<ColumnNames>();
        int columnCount = sqlite3_column_count(m_stmt);
        for (int c = 0; c < columnCount; ++c)
            columns->push_back(UpperName(sqlite3_column_name(m_stmt, c)));
        result.Columns = columns;
        for (;;) {
            int rc = sqlite3_step(m_stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                m_owner.Fail(rc, "running a statement");
            std::vector<Value> values;
            values.reserve(columnCount);
            for (int c = 0; c < columnCount; ++c)
                values.push_back(Column(c));
            result.Rows.emplace_back(columns, std::move(values));
        }
        if (columnCount == 0)
            result.RowsAffected = sqlite3_changes64(m_owner.Handle());
        sqlite3_reset(m_stmt);
        return result;
    }

private:
    void Bind(int index, const Value& value)
    {
        int rc = SQLITE_OK;
        switch (value.Type()) {
        case ValueType::Null: rc = sqlite3_bind_null(m_stmt, index); break;
        case ValueType::Integer: rc = sqlite3_bind_int64(m_stmt, index, value.AsInteger()); break;
        case ValueType::Float: rc = sqlite3_bind_double(m_stmt, index, value.AsFloat()); break;
        case ValueType::Text: {
            const std::string& text = value.AsText();
            rc = sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
        if (rc != SQLITE_OK)
            m_owner.Fail(rc, "binding a parameter");
    }

    Value Column(int c)
    {
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(m_stmt, c)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(m_stmt, c));
        case SQLITE_NULL: return Value();
        case SQLITE_BLOB: {
            const void* data = sqlite3_column_blob(m_stmt, c);
            int size = sqlite3_column_bytes(m_stmt, c);
            return Value(std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)));
        }
        default: {
            // The bytes as stored: SQLite neither checks nor converts them.
            const unsigned char* data = sqlite3_column_text(m_stmt, c);
            int size = sqlite3_column_bytes(m_stmt, c);
            return Value(std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)));
        }
        }
    }

    SqliteConnection& m_owner;
    sqlite3_stmt* m_stmt = nullptr;
    std::size_t m_paramCount = 0;
};

} // namespace

namespace {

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
    } catch (const StorageError& error) {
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
    sqlite3_close_v2(m_db);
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

void SqliteConnection::ExecPlain(const char* sql)
{
    int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Fail(rc, sql);
}

void SqliteConnection::RunBegin()
{
    ExecPlain("BEGIN IMMEDIATE");
}

void SqliteConnection::RunCommit()
{
    ExecPlain("COMMIT");
}

void SqliteConnection::RunRollback()
{
    // After some errors SQLite has already rolled back on its own.
    if (!sqlite3_get_autocommit(m_db))
        ExecPlain("ROLLBACK");
}

void SqliteConnection::RunScript(std::string_view script)
{
    std::string text(script);
    int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Fail(rc, "running a schema script");
}

} // namespace appsv::storage
