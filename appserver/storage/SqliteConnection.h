#pragma once

#include "appserver/storage/Connection.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;

namespace appsv::storage {

// SQLite: one database file in WAL mode, foreign keys on, a busy time-out for
// concurrent writers, full synchronous commits. Query and Execute keep each
// statement prepared for the connection's life: parsing and planning the
// parameter record's UPDATE costs more than running it.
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
    Result RunOnce(Sql sql, const Params& params) override;

private:
    void ExecPlain(const char* sql);
    void DropStatements();

    sqlite3* m_db = nullptr;
    // Looked up by the statement's text without copying it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> m_cache;
    std::unique_ptr<Statement> m_begin;
    std::unique_ptr<Statement> m_commit;
    std::unique_ptr<Statement> m_rollback;
};

} // namespace appsv::storage
