/*
 * Gives access to the cells of a query result by position or by column name. The typed reads look
 * the cell up by name and replace null with an empty text or zero before asking the value for its
 * type. Rows share one list of column names, which must already be upper case for the lookup to
 * match.
 */
#include "appserver/storage/Result.h"

#include "appserver/storage/StorageError.h"

#include <algorithm>
#include <cctype>

namespace appsv::storage {

std::string UpperName(std::string_view name)
{
    std::string out(name);
    // toupper is undefined for negative values, so each byte goes through unsigned char.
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

namespace {

// The result's names are upper case already; the wanted one is compared as
// it comes, without a copy per lookup.
bool NamesColumn(std::string_view upper, std::string_view wanted)
{
    // The sizes are compared first because std::equal reads as many characters of wanted as upper
    // has.
    return upper.size() == wanted.size()
        && std::equal(upper.begin(), upper.end(), wanted.begin(),
            [](char u, char w) { return u == static_cast<char>(std::toupper(static_cast<unsigned char>(w))); });
}

} // namespace

const Value& Row::At(std::string_view column) const
{
    // A linear search in which the first of several equally named columns wins; the others can be
    // reached by index only.
    for (std::size_t i = 0; i < m_columns->size() && i < m_values.size(); ++i)
        if (NamesColumn((*m_columns)[i], column))
            return m_values[i];
    throw StorageError(StorageErrorKind::Usage, "result has no column " + UpperName(column));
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
