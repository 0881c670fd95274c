#pragma once

#include "appserver/storage/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace appsv::storage {

// Column names of a result in upper case (PostgreSQL folds unquoted names to
// lower case, SQLite keeps them as written: callers see one spelling).
using ColumnNames = std::vector<std::string>;

class Row {
public:
    Row(std::shared_ptr<const ColumnNames> columns, std::vector<Value> values);

    std::size_t Size() const { return m_values.size(); }
    const Value& At(std::size_t index) const;
    // By column name, without regard to case; an unknown name raises StorageError.
    const Value& At(std::string_view column) const;
    const std::vector<Value>& Values() const { return m_values; }

    // Typed reads by name: null reads as "" or 0; another type raises StorageError.
    std::string Text(std::string_view column) const;
    std::int64_t Integer(std::string_view column) const;
    double Float(std::string_view column) const;
    bool IsNull(std::string_view column) const { return At(column).IsNull(); }

private:
    std::shared_ptr<const ColumnNames> m_columns;
    std::vector<Value> m_values;
};

struct Result {
    std::shared_ptr<const ColumnNames> Columns = std::make_shared<ColumnNames>();
    std::vector<Row> Rows;
    // Rows inserted, updated or deleted by the statement; 0 for a query.
    std::int64_t RowsAffected = 0;
};

std::string UpperName(std::string_view name);

} // namespace appsv::storage
