#pragma once

#include "appserver/storage/Connection.h"

struct sqlite3_stmt;

namespace appsv::storage {

class SqliteConnection;

// One prepared SQLite statement. Its column names are read once, and again
// only after SQLite has prepared it anew for a changed schema.
class SqliteStatement final : public Statement {
public:
    SqliteStatement(SqliteConnection& owner, Sql sql);
    ~SqliteStatement() override;

    std::size_t ParamCount() const override { return m_paramCount; }
    Result Run(const Params& params) override;

private:
    void Bind(int index, const Value& value);
    Value Column(int c);
    const std::shared_ptr<const ColumnNames>& Columns();

    SqliteConnection& m_owner;
    sqlite3_stmt* m_stmt = nullptr;
    std::size_t m_paramCount = 0;
    std::shared_ptr<const ColumnNames> m_columns;
    int m_preparedCount = -1; // SQLite's count of new preparations when m_columns was read
};

} // namespace appsv::storage
