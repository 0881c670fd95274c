#include "appserver/storage/DeclaredStatements.h"

#include "appserver/storage/StorageError.h"
#include "platform/core/StrUtils.h"
#include "platform/db/RecordDeclaration.h"

#include <algorithm>
#include <cctype>

namespace appsv::storage {

namespace {

// Enough for every set of columns a form's edits make, few enough that
// each engine keeps them all prepared on every connection.
constexpr std::size_t kNarrowUpdatesKept = 64;

bool IsKey(const plat::TRecordColumn& column)
{
    return plat::SameText(column.Name, plat::TRecordDeclaration::kKeyColumn);
}

std::string Assignments(const plat::TRecordDeclaration& declaration, const std::vector<bool>& changed)
{
    std::string text;
    for (std::size_t i = 0; i < declaration.Columns.size(); ++i) {
        if (!changed[i])
            continue;
        if (!text.empty())
            text += ", ";
        text += PlainIdentifier(declaration.Columns[i].Name);
        text += " = ?";
    }
    return text;
}

// "A, B, C" or "A = ?, B = ?" (the key left out: it is never changed).
std::string Joined(const plat::TRecordDeclaration& declaration, const char* suffix, const char* separator,
                   bool withKey = true)
{
    std::string text;
    for (const plat::TRecordColumn& column : declaration.Columns) {
        if (!withKey && IsKey(column))
            continue;
        if (!text.empty())
            text += separator;
        text += PlainIdentifier(column.Name);
        text += suffix;
    }
    return text;
}

// Every original value matched, nulls too; the key is never null, so plain
// equality means the same for it and lets the engine find the row by its index
// instead of reading the table. An original marked in `null` is known to be
// null: IS NULL says the same as IS NOT DISTINCT FROM a null, and costs the
// engine no comparison to set up and call.
std::string OriginalMatch(const plat::TRecordDeclaration& declaration, const std::vector<bool>& null)
{
    std::string text;
    for (std::size_t i = 0; i < declaration.Columns.size(); ++i) {
        const plat::TRecordColumn& column = declaration.Columns[i];
        if (!text.empty())
            text += " AND ";
        text += PlainIdentifier(column.Name);
        text += IsKey(column) ? " = ?" : null[i] ? " IS NULL" : " IS NOT DISTINCT FROM ?";
    }
    return text;
}

std::string Placeholders(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}

} // namespace

const std::string& PlainIdentifier(const std::string& name)
{
    const auto plain = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))
        || !std::all_of(name.begin(), name.end(), plain))
        throw StorageError(StorageErrorKind::Schema, "the declared name '" + name + "' is not a plain identifier");
    return name;
}

DeclaredStatements::DeclaredStatements(const plat::TRecordDeclaration& declaration)
    : m_declaration(&declaration)
{
    const std::string& table = PlainIdentifier(declaration.Table);
    const std::string columns = Joined(declaration, "", ", ");
    const std::string where = " WHERE " + OriginalMatch(declaration, std::vector<bool>(declaration.Columns.size()));
    m_select = "SELECT " + columns + " FROM " + table + " WHERE COMPANY = ? ORDER BY CREATE_DATE, FLAG";
    m_insert = "INSERT INTO " + table + " (" + columns + ") VALUES (" + Placeholders(declaration.Columns.size()) + ")";
    // Setting the key to itself would still make the engines rewrite its
    // index entry and check its reference to the company.
    m_update = "UPDATE " + table + " SET " + Joined(declaration, " = ?", ", ", false) + where;
    m_delete = "DELETE FROM " + table + where;
}

Sql DeclaredStatements::UpdateOf(std::vector<bool>& changed, std::vector<bool>& nullOriginals) const
{
    const std::vector<plat::TRecordColumn>& columns = m_declaration->Columns;
    if (changed.size() != columns.size() || nullOriginals.size() != columns.size())
        throw StorageError(StorageErrorKind::Usage, "an update of " + m_declaration->Table + " names "
                + std::to_string(changed.size()) + " columns and " + std::to_string(nullOriginals.size())
                + " originals, the table has " + std::to_string(columns.size()));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (changed[i] && IsKey(columns[i]))
            throw StorageError(StorageErrorKind::Usage, "an update of " + m_declaration->Table
                    + " keeps the record's " + columns[i].Name);
        nullOriginals[i] = nullOriginals[i] && !IsKey(columns[i]);
    }
    if (std::none_of(changed.begin(), changed.end(), [](bool flag) { return flag; }))
        return WholeUpdate(changed, nullOriginals);
    std::vector<bool> shape = changed;
    shape.insert(shape.end(), nullOriginals.begin(), nullOriginals.end());
    const std::lock_guard lock(m_narrow->Lock);
    auto found = m_narrow->Texts.find(shape);
    if (found == m_narrow->Texts.end()) {
        if (m_narrow->Texts.size() >= kNarrowUpdatesKept)
            return WholeUpdate(changed, nullOriginals);
        const std::string text = "UPDATE " + PlainIdentifier(m_declaration->Table) + " SET "
            + Assignments(*m_declaration, changed) + " WHERE " + OriginalMatch(*m_declaration, nullOriginals);
        found = m_narrow->Texts.emplace(std::move(shape), text).first;
    }
    return Sql(found->second);
}

Sql DeclaredStatements::WholeUpdate(std::vector<bool>& changed, std::vector<bool>& nullOriginals) const
{
    for (std::size_t i = 0; i < changed.size(); ++i)
        changed[i] = !IsKey(m_declaration->Columns[i]);
    nullOriginals.assign(nullOriginals.size(), false);
    return Update();
}

} // namespace appsv::storage
