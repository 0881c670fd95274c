#pragma once

#include "appserver/storage/Connection.h"

#include <string>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace appsv::storage {

// PostgreSQL through libpq. Text travels as bytea in binary form, so the
// bytes of any code page are stored exactly; see docs/storage.md.
class PgConnection final : public Connection {
public:
    explicit PgConnection(const ConnectionConfig& config);
    ~PgConnection() override;

    Backend Kind() const override { return Backend::PostgreSQL; }
    bool IsUsable() const override;
    std::unique_ptr<Statement> Prepare(Sql sql) override;

    // Takes the result; raises StorageError unless it reports success.
    Result Collect(pg_result* result, std::string_view context);
    pg_conn* Handle() const { return m_conn; }
    // The name of the server-side statement for this text and these
    // parameter types, prepared on first use. Statement texts are literals,
    // so the set stays as small as the program's.
    const std::string& PreparedName(const std::string& sql, const std::vector<unsigned int>& types);

protected:
    void RunBegin() override;
    void RunCommit() override;
    void RunRollback() override;
    void RunScript(std::string_view script) override;

private:
    void ExecPlain(const char* sql);

    pg_conn* m_conn = nullptr;
    std::unordered_map<std::string, std::string> m_prepared;
};

} // namespace appsv::storage
