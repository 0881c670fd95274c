#include "appserver/storage/DeclaredStatements.h"

#include "appserver/storage/StorageError.h"
#include "platform/core/StrUtils.h"
#include "platform/db/RecordDeclaration.h"

#include <algorithm>
#include <cctype>

namespace appsv::storage {

namespace {

bool IsKey(const plat::TRecordColumn& column)
{
    return plat::SameText(column.Name, plat::TRecordDeclaration::kKeyColumn);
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
// instead of reading the table.
std::string OriginalMatch(const plat::TRecordDeclaration& declaration)
{
    std::string text;
    for (const plat::TRecordColumn& column : declaration.Columns) {
        if (!text.empty())
            text += " AND ";
        text += PlainIdentifier(column.Name);
        text += IsKey(column) ? " = ?" : " IS NOT DISTINCT FROM ?";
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
{
    const std::string& table = PlainIdentifier(declaration.Table);
    const std::string columns = Joined(declaration, "", ", ");
    const std::string original = OriginalMatch(declaration);
    m_select = "SELECT " + columns + " FROM " + table + " WHERE COMPANY = ? ORDER BY CREATE_DATE, FLAG";
    m_insert = "INSERT INTO " + table + " (" + columns + ") VALUES (" + Placeholders(declaration.Columns.size()) + ")";
    // Setting the key to itself would still make the engines rewrite its
    // index entry and check its reference to the company.
    m_update = "UPDATE " + table + " SET " + Joined(declaration, " = ?", ", ", false) + " WHERE " + original;
    m_delete = "DELETE FROM " + table + " WHERE " + original;
}

} // namespace appsv::storage
