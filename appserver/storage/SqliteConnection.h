#pragma once

#include "appserver/storage/Connection.h"

struct sqlite3;

namespace appsv::storage {

// SQLite: one database file in WAL mode, foreign keys on, a busy time-out for
// concurrent writers, full synchronous commits.
class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const ConnectionConfig& config);
    ~SqliteConnection() override;

    Backend Kind() const override { return Backend::SQLite; }
    std::unique_ptr<Statement> Prepare(Sql sql) override;

    // Raises the StorageError for the connection's last failure.
    [[noreturn]] void Fail(int code, std::string_view context);
    sqlite3* Handle() const { return m_db; }

protected:
    void RunBegin() override;
    void RunCommit() override;
    void RunRollback() override;
    void RunScript(std::string_view script) override;

private:
    void ExecPlain(const char* sql);

    sqlite3* m_db = nullptr;
};

} // namespace appsv::storage
