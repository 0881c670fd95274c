#include "appserver/storage/Result.h"

#include "appserver/storage/StorageError.h"

#include <algorithm>
#include <cctype>

namespace appsv::storage {

std::string UpperName(std::string_view name)
{
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

Row::Row(std::shared_ptr<const ColumnNames> columns, std::vector<Value> values)
    : m_columns(std::move(columns))
    , m_values(std::move(values))
{
}

const Value& Row::At(std::size_t index) const
{
    if (index >= m_values.size())
        throw StorageError(StorageErrorKind::Usage,
            "column " + std::to_string(index) + " out of range (row has " + std::to_string(m_values.size()) + ")");
    return m_values[index];
}

const Value& Row::At(std::string_view column) const
{
    std::string wanted = UpperName(column);
    for (std::size_t i = 0; i < m_columns->size() && i < m_values.size(); ++i)
        if ((*m_columns)[i] == wanted)
            return m_values[i];
    throw StorageError(StorageErrorKind::Usage, "result has no column " + wanted);
}

std::string Row::Text(std::string_view column) const
{
    const Value& value = At(column);
    return value.IsNull() ? std::string() : value.AsText();
}

std::int64_t Row::Integer(std::string_view column) const
{
    const Value& value = At(column);
    return value.IsNull() ? 0 : value.AsInteger();
}

double Row::Float(std::string_view column) const
{
    const Value& value = At(column);
    return value.IsNull() ? 0.0 : value.AsFloat();
}

} // namespace appsv::storage
