#pragma once

#include "appserver/storage/ConnectionConfig.h"
#include "appserver/storage/Result.h"
#include "appserver/storage/Sql.h"
#include "appserver/storage/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace appsv::storage {

// A statement prepared on one connection; run it any number of times with
// its parameters bound in order. It must not outlive its connection.
class Statement {
public:
    virtual ~Statement();
    // Raises StorageError (Usage) when the number of parameters is wrong.
    virtual Result Run(const Params& params = {}) = 0;
    virtual std::size_t ParamCount() const = 0;
};

class Connection;

// The engine codes ExpectOneRow fails with: the caller's own for no row,
// this one for more than one. They are ours, of a class no engine uses.
inline constexpr std::string_view kOwnCodeClass = "QV";
inline constexpr std::string_view kSeveralRowsCode = "QV002";

// The answer of a query sent ahead (Connection::QueryDeferred).
class DeferredQuery {
public:
    // The query's rows. Sends first what the connection still holds back;
    // raises the query's failure, or StorageError (Usage) when its
    // transaction ended before it was sent.
    const Result& Take();

private:
    friend class Connection;
    DeferredQuery(Connection& connection, std::shared_ptr<std::optional<Result>> answer);

    Connection* m_connection;
    std::shared_ptr<std::optional<Result>> m_answer;
};

// One database session. Not shared between threads: give each thread its own.
// Every failure raises StorageError carrying the engine's message and code.
class Connection {
public:
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the database the configuration names. A failure raises
    // StorageError (Connection) whose message names the target (never the password).
    static std::unique_ptr<Connection> Open(const ConnectionConfig& config);

    virtual Backend Kind() const = 0;
    const ConnectionConfig& Config() const { return m_config; }
    // False once the connection to the server is lost for good.
    virtual bool IsUsable() const { return true; }

    virtual std::unique_ptr<Statement> Prepare(Sql sql) = 0;
    Result Query(Sql sql, const Params& params = {});
    // Runs a statement that returns no rows; answers the number of rows it changed.
    std::int64_t Execute(Sql sql, const Params& params = {});
    // Runs a statement whose outcome the caller does not read. In an open
    // transaction a driver may hold it back and send it together with the
    // next statement or the commit, saving a round trip to the server; its
    // failure then raises there and dooms the transaction like any other.
    // Outside a transaction it runs at once.
    void ExecuteDeferred(Sql sql, Params params);
    // A query whose rows the caller reads later, by Take: in a transaction a
    // driver may send it with the next statement. Outside one it runs at once.
    DeferredQuery QueryDeferred(Sql sql, Params params);
    // A write that must change exactly one row, or a query (SELECT) that must
    // answer exactly one, whose answer the caller does not read otherwise.
    // In a transaction a driver may hold it back like ExecuteDeferred, so
    // that the commit travels with it. Any other count fails the statement
    // and dooms the transaction: StorageError (RowCount) whose EngineCode is
    // `noneCode` (kOwnCodeClass and three characters) for no row and
    // kSeveralRowsCode for more, raised at the statement or where a held one
    // is sent (the next statement or the commit). PostgreSQL's count needs
    // the schema of version 6.
    void ExpectOneRow(Sql sql, Params params, std::string_view noneCode);

    // One transaction at a time; Begin inside an open one raises StorageError
    // (Usage). SQLite takes the write lock at Begin, so two writers queue up
    // (within the busy time-out) instead of failing halfway. On both backends
    // a statement that fails inside a transaction dooms it: Commit then rolls
    // back and raises.
    void Begin();
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_inTransaction; }

protected:
    explicit Connection(ConnectionConfig config);
    virtual void RunBegin() = 0;
    virtual void RunCommit() = 0;
    virtual void RunRollback() = 0;
    // Schema texts only: several statements, no parameters.
    virtual void RunScript(std::string_view script) = 0;
    // Query and Execute run here; a driver may answer from statements it keeps.
    virtual Result RunOnce(Sql sql, const Params& params);
    // `answer` is given the result when the query has run; empty for a
    // statement whose result nobody reads.
    virtual void RunDeferred(Sql sql, Params params, std::shared_ptr<std::optional<Result>> answer);
    // Sends what the driver holds back.
    virtual void SendHeld() { }
    // ExpectOneRow's statement; this one runs it at once and counts.
    virtual void RunExpectOneRow(Sql sql, Params params, std::string_view noneCode);
    static bool IsQuery(std::string_view sql);
    // Drivers call this for every failed statement.
    void NoteStatementFailed();
    friend class Schema;
    friend class DeferredQuery;

private:
    ConnectionConfig m_config;
    bool m_inTransaction = false;
    bool m_failed = false;
};

// Rolls back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace appsv::storage
