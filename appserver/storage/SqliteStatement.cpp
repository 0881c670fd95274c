/*
 * Compiles one SQL text into a SQLite statement and runs it as often as asked, handing back rows
 * with their column names, or the count of changed rows. A run checks the parameter count, binds,
 * steps to the end, then resets and unbinds. The connection lends its handle and turns SQLite's
 * error codes into exceptions, so it must outlive the statement.
 */
#include "appserver/storage/SqliteStatement.h"

#include "appserver/storage/SqliteConnection.h"
#include "appserver/storage/StorageError.h"

#include <sqlite3.h>

namespace appsv::storage {

namespace {

// A kept statement left stepped would hold its read snapshot open, and its
// bindings point at the caller's texts; both end with every run, failed or not.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* stmt)
        : m_stmt(stmt)
    {
    }
    ~ResetOnExit()
    {
        // The result is ignored because sqlite3_reset only repeats the error of the last step,
        // which Run has already raised.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* m_stmt;
};

} // namespace

SqliteStatement::SqliteStatement(SqliteConnection& owner, Sql sql)
    : m_owner(owner)
{
    TranslatedSql translated = TranslatePlaceholders(sql.Text(), Backend::SQLite);
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(owner.Handle(), translated.Text.c_str(), static_cast<int>(translated.Text.size()),
        SQLITE_PREPARE_PERSISTENT, &m_stmt, &tail);
    if (rc != SQLITE_OK)
        owner.Fail(rc, "preparing a statement");
    // After "BEGIN; " only a blank is left over, which passes; after "BEGIN; COMMIT" the second
    // command is refused. The statement is released by hand because a destructor does not run when
    // its constructor throws.
    if (tail && *tail && std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        sqlite3_finalize(m_stmt);
        throw StorageError(StorageErrorKind::Usage, "a statement holds more than one SQL command");
    }
    m_paramCount = translated.ParamCount;
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

Result SqliteStatement::Run(const Params& params)
{
    if (params.size() != m_paramCount)
        throw StorageError(StorageErrorKind::Usage,
            "statement expects " + std::to_string(m_paramCount) + " parameters, got " + std::to_string(params.size()));
    // Set up before the first Bind, so that bindings are cleared even when a later one fails. Fail
    // builds its message before unwinding reaches this guard, while SQLite still holds the error
    // text.
    ResetOnExit reset(m_stmt);
    for (std::size_t i = 0; i < params.size(); ++i)
        Bind(static_cast<int>(i + 1), params[i]);
    Result result;
    int rc = sqlite3_step(m_stmt);
    // Read after the first step: that is when SQLite prepares anew for a changed schema.
    result.Columns = Columns();
    const int columnCount = static_cast<int>(result.Columns->size());
    for (; rc == SQLITE_ROW; rc = sqlite3_step(m_stmt)) {
        std::vector<Value> values;
        values.reserve(static_cast<std::size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c)
            values.push_back(Column(c));
        result.Rows.emplace_back(result.Columns, std::move(values));
    }
    if (rc != SQLITE_DONE)
        m_owner.Fail(rc, "running a statement");
    // Only a statement without result columns takes the count: after a SELECT, SQLite would still
    // answer with that of an earlier write.
    if (columnCount == 0)
        result.RowsAffected = sqlite3_changes64(m_owner.Handle());
    return result;
}

const std::shared_ptr<const ColumnNames>& SqliteStatement::Columns()
{
    // The final 0 reads the counter without clearing it. As m_preparedCount starts at -1, the
    // first call always reads the names. A later change builds a new list, so results handed out
    // earlier keep theirs.
    const int prepared = sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (m_columns && prepared == m_preparedCount)
        return m_columns;
    auto columns = std::make_shared<ColumnNames>();
    const int columnCount = sqlite3_column_count(m_stmt);
    for (int c = 0; c < columnCount; ++c)
        columns->push_back(UpperName(sqlite3_column_name(m_stmt, c)));
    m_columns = std::move(columns);
    m_preparedCount = prepared;
    return m_columns;
}

void SqliteStatement::Bind(int index, const Value& value)
{
    int rc = SQLITE_OK;
    switch (value.Type()) {
    case ValueType::Null: rc = sqlite3_bind_null(m_stmt, index); break;
    case ValueType::Integer: rc = sqlite3_bind_int64(m_stmt, index, value.AsInteger()); break;
    case ValueType::Float: rc = sqlite3_bind_double(m_stmt, index, value.AsFloat()); break;
    case ValueType::Text: {
        // SQLITE_STATIC makes SQLite read the caller's bytes without copying them, so the
        // parameters must stay unchanged until the run ends.
        const std::string& text = value.AsText();
        rc = sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
    }
    }
    if (rc != SQLITE_OK)
        m_owner.Fail(rc, "binding a parameter");
}

Value SqliteStatement::Column(int c)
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

} // namespace appsv::storage
