#include "appserver/storage/PgConnection.h"

#include "appserver/storage/ConnectionFactory.h"
#include "appserver/storage/StorageError.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <utility>

namespace appsv::storage {

namespace {

// Type identifiers of the built-in types we send and read.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

StorageErrorKind KindOf(std::string_view sqlState)
{
    if (sqlState.starts_with("23"))
        return StorageErrorKind::Constraint;
    if (sqlState.starts_with("08") || sqlState.starts_with("28") || sqlState == "3D000" || sqlState == "57P03")
        return StorageErrorKind::Connection;
    if (sqlState == "40001" || sqlState == "40P01" || sqlState == "55P03")
        return StorageErrorKind::Busy;
    if (sqlState.starts_with(kOwnCodeClass))
        return StorageErrorKind::RowCount;
    return StorageErrorKind::Engine;
}

std::string TrimmedMessage(const char* text)
{
    std::string message = text ? text : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

// Removes every occurrence of the password from a message.
std::string Scrub(std::string message, const std::string& password)
{
    if (password.empty())
        return message;
    for (std::size_t at; (at = message.find(password)) != std::string::npos;)
        message.replace(at, password.size(), "***");
    return message;
}

Value DecodeBytea(const char* text, int length)
{
    std::size_t size = 0;
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
    if (!bytes)
        throw StorageError(StorageErrorKind::Engine, "cannot decode a bytea value of length " + std::to_string(length));
    std::string out(reinterpret_cast<char*>(bytes), size);
    PQfreemem(bytes);
    return Value(std::move(out));
}

// Numbers travel as text; from_chars and to_chars ignore the process locale
// (a host may have set one whose decimal mark is a comma).
template <typename Number>
Number ParseNumber(const char* text, int length)
{
    Number value {};
    auto [end, ec] = std::from_chars(text, text + length, value);
    if (ec != std::errc() || end != text + length)
        throw StorageError(StorageErrorKind::Engine, "the server sent '" + std::string(text, length) + "' for a number");
    return value;
}

template <typename Number>
std::string NumberText(Number value)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

Value DecodeCell(const PGresult* result, int row, int column)
{
    if (PQgetisnull(result, row, column))
        return Value();
    const char* text = PQgetvalue(result, row, column);
    int length = PQgetlength(result, row, column);
    switch (PQftype(result, column)) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: return Value(ParseNumber<std::int64_t>(text, length));
    case kFloat4:
    case kFloat8:
    case kNumeric: return Value(ParseNumber<double>(text, length));
    case kBool: return Value(std::int64_t { text[0] == 't' ? 1 : 0 });
    case kBytea: return DecodeBytea(text, length);
    default: return Value(std::string(text, static_cast<std::size_t>(length)));
    }
}

class PgStatement final : public Statement {
public:
    PgStatement(PgConnection& owner, Sql sql)
        : m_owner(owner)
        , m_text(owner.Translated(sql))
    {
    }

    std::size_t ParamCount() const override { return m_text.Sql.ParamCount; }

    Result Run(const Params& params) override
    {
        return m_owner.Run(m_text, params);
    }

private:
    PgConnection& m_owner;
    PgConnection::StatementText& m_text;
};

} // namespace

void PgConnection::ResultDeleter::operator()(PGresult* result) const
{
    PQclear(result);
}

PgConnection::BoundParams::BoundParams(const Params& params)
    : numbers(params.size())
    , types(params.size(), 0)
    , values(params.size(), nullptr)
    , lengths(params.size(), 0)
    , formats(params.size(), 0)
{
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Value& value = params[i];
        switch (value.Type()) {
        case ValueType::Null: break; // type left to the server, from the context
        case ValueType::Integer:
            types[i] = kInt8;
            numbers[i] = NumberText(value.AsInteger());
            values[i] = numbers[i].c_str();
            break;
        case ValueType::Float:
            types[i] = kFloat8;
            numbers[i] = NumberText(value.AsFloat());
            values[i] = numbers[i].c_str();
            break;
        case ValueType::Text:
            types[i] = kBytea;
            values[i] = value.AsText().data();
            lengths[i] = static_cast<int>(value.AsText().size());
            formats[i] = 1; // binary: the bytes exactly
            break;
        }
    }
}

PgConnection::PgConnection(const ConnectionConfig& config)
    : Connection(config)
{
    std::string port = std::to_string(config.Port);
    std::string timeout = std::to_string(config.ConnectTimeoutSeconds);
    // Keyword arrays, not a connection string: no value is ever parsed as syntax.
    const char* keywords[] = { "host", "port", "dbname", "user", "password", "connect_timeout", "client_encoding",
        "application_name", nullptr };
    const char* values[] = { config.Host.c_str(), port.c_str(), config.Database.c_str(), config.User.c_str(),
        config.Password.c_str(), timeout.c_str(), "UTF8", "appsv08s", nullptr };
    m_conn = PQconnectdbParams(keywords, values, 0);
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        std::string message = m_conn ? TrimmedMessage(PQerrorMessage(m_conn)) : "out of memory";
        PQfinish(m_conn);
        m_conn = nullptr;
        throw StorageError(StorageErrorKind::Connection,
            Scrub("cannot connect to " + config.Describe() + ": " + message, config.Password), "08001");
    }
    // Notices (for example "there is no transaction in progress") are not errors.
    PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection()
{
    PQfinish(m_conn);
}

bool PgConnection::IsUsable() const
{
    // A pipeline cut short by a broken send may leave libpq in pipeline mode,
    // where no plain command runs any more.
    return PQstatus(m_conn) == CONNECTION_OK && PQpipelineStatus(m_conn) == PQ_PIPELINE_OFF;
}

Result PgConnection::Collect(PGresult* raw, std::string_view context)
{
    ResultPtr result(raw);
    ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        std::string sqlState = state ? state : (PQstatus(m_conn) == CONNECTION_BAD ? "08006" : "");
        std::string message = TrimmedMessage(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(m_conn));
        if (message.empty())
            message = TrimmedMessage(PQerrorMessage(m_conn));
        NoteStatementFailed();
        throw StorageError(KindOf(sqlState),
            "PostgreSQL error while " + std::string(context) + ": " + message, sqlState);
    }
    Result out;
    auto columns = std::make_shared<ColumnNames>();
    int columnCount = PQnfields(result.get());
    for (int c = 0; c < columnCount; ++c)
        columns->push_back(UpperName(PQfname(result.get(), c)));
    out.Columns = columns;
    int rowCount = PQntuples(result.get());
    out.Rows.reserve(static_cast<std::size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        std::vector<Value> values;
        values.reserve(static_cast<std::size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c)
            values.push_back(DecodeCell(result.get(), r, c));
        out.Rows.emplace_back(columns, std::move(values));
    }
    if (status == PGRES_COMMAND_OK) {
        const char* affected = PQcmdTuples(result.get());
        out.RowsAffected = affected && *affected ? std::strtoll(affected, nullptr, 10) : 0;
    }
    return out;
}

PgConnection::StatementText& PgConnection::Translated(Sql sql)
{
    return TranslatedText(sql.Text());
}

PgConnection::StatementText& PgConnection::TranslatedText(std::string_view sql)
{
    if (auto found = m_texts.find(sql); found != m_texts.end())
        return found->second;
    StatementText text { TranslatePlaceholders(sql, Backend::PostgreSQL), {} };
    return m_texts.emplace(std::string(sql), std::move(text)).first->second;
}

const std::string& PgConnection::PreparedName(StatementText& text, const std::vector<Oid>& types)
{
    for (const auto& [prepared, name] : text.Names)
        if (prepared == types)
            return name;
    std::string name = "appsv_" + std::to_string(++m_preparedCount);
    Collect(PQprepare(m_conn, name.c_str(), text.Sql.Text.c_str(), static_cast<int>(types.size()), types.data()),
        "preparing a statement");
    return text.Names.emplace_back(types, std::move(name)).second;
}

void PgConnection::CheckCount(const StatementText& text, const Params& params) const
{
    if (params.size() != text.Sql.ParamCount)
        throw StorageError(StorageErrorKind::Usage, "statement expects " + std::to_string(text.Sql.ParamCount)
                + " parameters, got " + std::to_string(params.size()));
}

Result PgConnection::Run(StatementText& text, const Params& params)
{
    CheckCount(text, params);
    const BoundParams bound(params);
    const std::string& name = PreparedName(text, bound.types);
    if (!m_beginHeld && m_held.empty())
        return Collect(PQexecPrepared(m_conn, name.c_str(), static_cast<int>(params.size()), bound.values.data(),
                           bound.lengths.data(), bound.formats.data(), 0),
            "running a statement");
    return RunPipeline(name, bound, "running a statement");
}

void PgConnection::RunDeferred(Sql sql, Params params, std::shared_ptr<std::optional<Result>> answer)
{
    Hold(Translated(sql), std::move(params), std::move(answer));
}

void PgConnection::Hold(StatementText& text, Params params, std::shared_ptr<std::optional<Result>> answer)
{
    CheckCount(text, params);
    const BoundParams bound(params);
    m_held.push_back({ PreparedName(text, bound.types), std::move(params), std::move(answer) });
}

// The statement counts its own rows (APPSV_EXPECT_ONE, schema version 6) and
// fails when they are not one, so that nothing after it in a pipeline, the
// commit among them, runs. The codes are ours (ExpectOneRow checked them).
void PgConnection::RunExpectOneRow(Sql sql, Params params, std::string_view noneCode)
{
    const bool query = IsQuery(sql.Text());
    m_expecting.assign(query ? "SELECT APPSV_EXPECT_ONE(count(*), '" : "WITH FOUND AS (");
    if (!query)
        m_expecting.append(sql.Text()).append(" RETURNING 1) SELECT APPSV_EXPECT_ONE(count(*), '");
    m_expecting.append(noneCode).append("', '").append(kSeveralRowsCode).append("') FROM ");
    if (query)
        m_expecting.append("(").append(sql.Text()).append(") AS ");
    m_expecting.append("FOUND");
    StatementText& text = TranslatedText(m_expecting);
    if (InTransaction())
        Hold(text, std::move(params), nullptr);
    else
        Run(text, params);
}

// The held BEGIN and statements go out with the last command in one
// pipeline: one round trip instead of one each. Every result is read before
// the first failure raises, so the connection is left ready for the next.
Result PgConnection::RunPipeline(const std::string& name, const BoundParams& bound, const char* context)
{
    // Prepared before the pipeline starts (preparing waits for its answer),
    // and before anything held is taken, which a failure here leaves held.
    const std::string* beginName = m_beginHeld ? &Keyword("BEGIN") : nullptr;
    std::vector<Held> held = std::move(m_held);
    m_held.clear();
    const bool begin = std::exchange(m_beginHeld, false);
    if (PQenterPipelineMode(m_conn) != 1)
        return Collect(nullptr, "starting a pipeline");
    int sent = 0;
    bool ok = !begin || SendPrepared(*beginName, NoParams(), sent);
    for (const Held& statement : held) {
        const BoundParams values(statement.Values);
        ok = ok && SendPrepared(statement.Name, values, sent);
    }
    ok = ok && SendPrepared(name, bound, sent);
    std::vector<ResultPtr> results = ReadPipeline(sent);
    PQexitPipelineMode(m_conn);
    if (!ok || static_cast<int>(results.size()) != sent)
        return Collect(nullptr, context);
    std::size_t next = 0;
    if (begin)
        Collect(results[next++].release(), "BEGIN");
    for (const Held& statement : held) {
        Result result = Collect(results[next++].release(), "running a held statement");
        if (statement.Answer)
            *statement.Answer = std::move(result);
    }
    return Collect(results[next].release(), context);
}

void PgConnection::SendHeld()
{
    if (m_held.empty()) {
        if (std::exchange(m_beginHeld, false))
            RunKeyword("BEGIN");
        return;
    }
    const Held last = std::move(m_held.back());
    m_held.pop_back();
    const BoundParams bound(last.Values);
    Result result = RunPipeline(last.Name, bound, "running a held statement");
    if (last.Answer)
        *last.Answer = std::move(result);
}

bool PgConnection::SendPrepared(const std::string& name, const BoundParams& bound, int& sent)
{
    const bool ok = PQsendQueryPrepared(m_conn, name.c_str(), static_cast<int>(bound.values.size()),
                        bound.values.data(), bound.lengths.data(), bound.formats.data(), 0)
        == 1;
    sent += ok;
    return ok;
}

// One result per command sent (each followed by a null), then the sync's.
std::vector<PgConnection::ResultPtr> PgConnection::ReadPipeline(int sent)
{
    std::vector<ResultPtr> results;
    const bool synced = PQpipelineSync(m_conn) == 1;
    for (int i = 0; synced && i < sent; ++i) {
        ResultPtr result(PQgetResult(m_conn));
        if (!result)
            break;
        while (PGresult* more = PQgetResult(m_conn))
            PQclear(more);
        results.push_back(std::move(result));
    }
    if (synced && static_cast<int>(results.size()) == sent)
        PQclear(PQgetResult(m_conn)); // the sync's own result
    return results;
}

std::unique_ptr<Statement> PgConnection::Prepare(Sql sql)
{
    return std::make_unique<PgStatement>(*this, sql);
}

// Transaction control is prepared once like any statement, so that no
// apply makes the server parse its BEGIN and COMMIT again.
const std::string& PgConnection::Keyword(Sql sql)
{
    return PreparedName(Translated(sql), {});
}

const PgConnection::BoundParams& PgConnection::NoParams()
{
    static const BoundParams none(Params {});
    return none;
}

void PgConnection::RunKeyword(Sql sql)
{
    const std::string& name = Keyword(sql);
    Collect(PQexecPrepared(m_conn, name.c_str(), 0, nullptr, nullptr, nullptr, 0), sql.Text());
}

// BEGIN waits for the transaction's first statement, so that both travel together.
void PgConnection::RunBegin()
{
    m_beginHeld = true;
}

// A transaction of which nothing was sent yet goes in one pipeline without
// BEGIN and COMMIT: the server runs a pipeline's statements as one implicit
// transaction, which its sync commits, or rolls back when one of them fails.
void PgConnection::RunCommit()
{
    if (!m_held.empty() && std::exchange(m_beginHeld, false)) {
        SendHeld();
        return;
    }
    if (!m_held.empty()) {
        RunPipeline(Keyword("COMMIT"), NoParams(), "COMMIT");
        return;
    }
    if (!std::exchange(m_beginHeld, false))
        RunKeyword("COMMIT");
    // else nothing was sent: there is nothing to commit
}

void PgConnection::RunRollback()
{
    m_held.clear();
    if (std::exchange(m_beginHeld, false))
        return; // the server never saw the transaction
    RunKeyword("ROLLBACK");
}

void PgConnection::RunScript(std::string_view script)
{
    SendHeld(); // a script runs inside the transaction, after what came before it
    std::string text(script);
    Collect(PQexec(m_conn, text.c_str()), "running a schema script");
}

} // namespace appsv::storage

// The module's one export, found by Connection::Open.
extern "C" __attribute__((visibility("default"))) appsv::storage::Connection* appsv_OpenPgConnection(
    const appsv::storage::ConnectionConfig& config)
{
    return new appsv::storage::PgConnection(config);
}
static_assert(std::is_same_v<decltype(&appsv_OpenPgConnection), appsv::storage::PgDriverEntry>);
