/*
 * Implements the part of a database session that does not depend on the engine: transaction state,
 * immediate and deferred statements, and row-count checks. By default everything runs at once
 * through RunOnce; a driver that holds statements back overrides RunDeferred and SendHeld. A
 * failed statement marks an open transaction through m_failed, and Commit then rolls back and
 * raises. Transaction ties this to a scope, so that leaving early undoes the work.
 */
#include "appserver/storage/Connection.h"

#include "appserver/storage/StorageError.h"

#include <algorithm>
#include <cctype>

namespace appsv::storage {

Statement::~Statement() = default;

Connection::Connection(ConnectionConfig config)
    : m_config(std::move(config))
{
    // The password is needed only while connecting; keep no copy of it.
    m_config.Password.clear();
}

Connection::~Connection() = default;

Result Connection::Query(Sql sql, const Params& params)
{
    return RunOnce(sql, params);
}

std::int64_t Connection::Execute(Sql sql, const Params& params)
{
    return RunOnce(sql, params).RowsAffected;
}

DeferredQuery::DeferredQuery(Connection& connection, std::shared_ptr<std::optional<Result>> answer)
    : m_connection(&connection)
    , m_answer(std::move(answer))
{
}

const Result& DeferredQuery::Take()
{
    // An empty optional means that the query has not run yet. SendHeld lets the driver run it and
    // fill the answer shared with this object.
    if (!*m_answer)
        m_connection->SendHeld();
    if (!*m_answer)
        throw StorageError(StorageErrorKind::Usage, "a query sent ahead was never run: its transaction ended first");
    return **m_answer;
}

void Connection::ExecuteDeferred(Sql sql, Params params)
{
    if (m_inTransaction)
        RunDeferred(sql, std::move(params), nullptr);
    else
        RunOnce(sql, params);
}

DeferredQuery Connection::QueryDeferred(Sql sql, Params params)
{
    // Owned jointly by the driver and the DeferredQuery, so it can be filled after this call
    // returns, even if the caller has dropped its handle.
    auto answer = std::make_shared<std::optional<Result>>();
    if (m_inTransaction)
        RunDeferred(sql, std::move(params), answer);
    else
        *answer = RunOnce(sql, params);
    return DeferredQuery(*this, std::move(answer));
}

// A driver may write the code into the statement's text: it is one of ours or nothing.
void Connection::ExpectOneRow(Sql sql, Params params, std::string_view noneCode)
{
    // "QV001" passes; "QV01" is too short and "23505" is of another class.
    const bool ours = noneCode.size() == kSeveralRowsCode.size() && noneCode.starts_with(kOwnCodeClass)
        && std::all_of(noneCode.begin(), noneCode.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    if (!ours)
        throw StorageError(StorageErrorKind::Usage, "'" + std::string(noneCode) + "' is not a code of our own class");
    RunExpectOneRow(sql, std::move(params), noneCode);
}

void Connection::RunExpectOneRow(Sql sql, Params params, std::string_view noneCode)
{
    const Result result = RunOnce(sql, params);
    const std::int64_t found = IsQuery(sql.Text()) ? static_cast<std::int64_t>(result.Rows.size()) : result.RowsAffected;
    if (found == 1)
        return;
    // The statement itself succeeded, so no driver has marked it as failed; without this call
    // Commit would keep a write that hit the wrong number of rows.
    NoteStatementFailed();
    throw StorageError(StorageErrorKind::RowCount, std::to_string(found) + " rows where one was expected",
        std::string(found == 0 ? noneCode : kSeveralRowsCode));
}

bool Connection::IsQuery(std::string_view sql)
{
    // Matches only upper-case SELECT and one space at the very start. Any other text is counted by
    // its affected rows.
    return sql.substr(0, 7) == "SELECT ";
}

void Connection::RunDeferred(Sql sql, Params params, std::shared_ptr<std::optional<Result>> answer)
{
    Result result = RunOnce(sql, params);
    if (answer)
        *answer = std::move(result);
}

Result Connection::RunOnce(Sql sql, const Params& params)
{
    return Prepare(sql)->Run(params);
}

void Connection::Begin()
{
    if (m_inTransaction)
        throw StorageError(StorageErrorKind::Usage, "a transaction is already open on this connection");
    // The flags change only after the engine has begun, so a failure here leaves the connection
    // outside a transaction.
    RunBegin();
    m_inTransaction = true;
    m_failed = false;
}

void Connection::NoteStatementFailed()
{
    if (m_inTransaction)
        m_failed = true;
}

void Connection::Commit()
{
    if (!m_inTransaction)
        throw StorageError(StorageErrorKind::Usage, "no transaction is open to commit");
    if (m_failed) {
        // Cleared before the rollback, so the connection does not count as inside a transaction if
        // that raises.
        m_inTransaction = false;
        RunRollback();
        throw StorageError(StorageErrorKind::Engine, "a statement of the transaction failed; it was rolled back");
    }
    try {
        RunCommit();
    } catch (...) {
        // A failed commit leaves nothing applied; make sure the engine agrees.
        try {
            RunRollback();
        } catch (...) {
        }
        m_inTransaction = false;
        // Passes on the commit's own error; one from the rollback was swallowed above.
        throw;
    }
    m_inTransaction = false;
}

void Connection::Rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    RunRollback();
}

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    m_connection.Begin();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_connection.Rollback();
    } catch (...) {
        // A rollback that fails in a destructor leaves the engine to drop the
        // transaction when the connection closes.
    }
}

void Transaction::Commit()
{
    // Set before the call because Connection::Commit ends the transaction even when it raises,
    // which leaves the destructor nothing to roll back.
    m_done = true;
    m_connection.Commit();
}

} // namespace appsv::storage
