#include "appserver/storage/PgConnection.h"

#include "appserver/storage/ConnectionFactory.h"
#include "appserver/storage/StorageError.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace appsv::storage {

namespace {

// Type identifiers of the built-in types we send and read.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

StorageErrorKind KindOf(std::string_view sqlState)
{
    if (sqlState.starts_with("23"))
        return StorageErrorKind::Constraint;
    if (sqlState.starts_with("08") || sqlState.starts_with("28") || sqlState == "3D000" || sqlState == "57P03")
        return StorageErrorKind::Connection;
    if (sqlState == "40001" || sqlState == "40P01" || sqlState == "55P03")
        return StorageErrorKind::Busy;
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
        , m_sql(TranslatePlaceholders(sql.Text(), Backend::PostgreSQL))
    {
    }

    std::size_t ParamCount() const override { return m_sql.ParamCount; }

    Result Run(const Params& params) override
    {
        if (params.size() != m_sql.ParamCount)
            throw StorageError(StorageErrorKind::Usage, "statement expects " + std::to_string(m_sql.ParamCount)
                    + " parameters, got " + std::to_string(params.size()));
        std::size_t n = params.size();
        std::vector<std::string> numbers(n);
        std::vector<Oid> types(n, 0);
        std::vector<const char*> values(n, nullptr);
        std::vector<int> lengths(n, 0);
        std::vector<int> formats(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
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
        const std::string& name = m_owner.PreparedName(m_sql.Text, types);
        PGresult* result = PQexecPrepared(m_owner.Handle(), name.c_str(), static_cast<int>(n), values.data(),
            lengths.data(), formats.data(), 0);
        return m_owner.Collect(result, "running a statement");
    }

private:
    PgConnection& m_owner;
    TranslatedSql m_sql;
};

} // namespace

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
    return PQstatus(m_conn) == CONNECTION_OK;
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

const std::string& PgConnection::PreparedName(const std::string& sql, const std::vector<Oid>& types)
{
    std::string key = sql;
    key += '\0';
    for (Oid type : types)
        key += std::to_string(type) + ',';
    if (auto found = m_prepared.find(key); found != m_prepared.end())
        return found->second;
    std::string name = "appsv_" + std::to_string(m_prepared.size() + 1);
    Collect(PQprepare(m_conn, name.c_str(), sql.c_str(), static_cast<int>(types.size()), types.data()),
        "preparing a statement");
    return m_prepared.emplace(std::move(key), std::move(name)).first->second;
}

std::unique_ptr<Statement> PgConnection::Prepare(Sql sql)
{
    return std::make_unique<PgStatement>(*this, sql);
}

void PgConnection::ExecPlain(const char* sql)
{
    Collect(PQexec(m_conn, sql), sql);
}

void PgConnection::RunBegin()
{
    ExecPlain("BEGIN");
}

void PgConnection::RunCommit()
{
    ExecPlain("COMMIT");
}

void PgConnection::RunRollback()
{
    ExecPlain("ROLLBACK");
}

void PgConnection::RunScript(std::string_view script)
{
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
