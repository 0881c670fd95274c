/*
 * Parses the embedded declarations into one process-wide list of single-record tables and finds
 * entries of it by table name, by provider name or by address. The list is built and checked for
 * clashes on the first call of DeclaredTables and then stays in place, so the spans, pointers and
 * references handed out remain valid until the process exits. The prepared texts form a second
 * static list, made from the first in the same order. DeclaredTableSchema uses neither list: it
 * works from the declaration it is given.
 */
#include "appserver/storage/DeclaredTables.h"

#include "appserver/storage/DeclaredStatements.h"
#include "appserver/storage/StorageError.h"
#include "platform/core/StrUtils.h"

#include <vector>

namespace appsv::storage {

// Generated from the declarations of the programs in the build.
plat::TDeclarationTexts EmbeddedDeclarations();

namespace {

// Two programs claiming one table or one provider name would serve each
// other's records.
std::vector<plat::TRecordDeclaration> Distinct(std::vector<plat::TRecordDeclaration> tables)
{
    // Each table is compared with those before it, so every pair is checked once and the message
    // names the earlier table first.
    for (std::size_t i = 0; i < tables.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (plat::SameText(tables[i].Table, tables[j].Table)
                || plat::SameText(tables[i].ProviderName, tables[j].ProviderName))
                throw StorageError(StorageErrorKind::Schema, "the tables " + tables[j].Table + " and " + tables[i].Table
                        + " are declared under one name or one provider name");
    return tables;
}

} // namespace

std::span<const plat::TRecordDeclaration> DeclaredTables()
{
    // When parsing or Distinct throws, the static stays unset and the next call tries again;
    // threads arriving together wait for one initialisation.
    static const std::vector<plat::TRecordDeclaration> tables = Distinct(plat::ParseRecordDeclarations(EmbeddedDeclarations()));
    return tables;
}

const DeclaredStatements* DeclaredTableStatements(const plat::TRecordDeclaration& declaration)
{
    // DeclaredStatements keeps a pointer to its declaration, so it must be built from the elements
    // of the static list, never from a copy.
    static const std::vector<DeclaredStatements> statements = [] {
        std::vector<DeclaredStatements> made;
        for (const plat::TRecordDeclaration& table : DeclaredTables())
            made.emplace_back(table);
        return made;
    }();
    const std::span<const plat::TRecordDeclaration> tables = DeclaredTables();
    // Matched by address, not by name: a copy of a declaration gets nullptr even if its contents
    // are equal. The index is good for both lists because they share one order.
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (&tables[i] == &declaration)
            return &statements[i];
    return nullptr;
}

const plat::TRecordDeclaration& DeclaredTable(std::string_view table)
{
    for (const plat::TRecordDeclaration& declaration : DeclaredTables())
        if (plat::SameText(declaration.Table, table))
            return declaration;
    throw StorageError(StorageErrorKind::Usage, "no program declares the table " + std::string(table));
}

const plat::TRecordDeclaration* FindDeclaredTableByProvider(std::string_view providerName)
{
    for (const plat::TRecordDeclaration& declaration : DeclaredTables())
        if (plat::SameText(declaration.ProviderName, providerName))
            return &declaration;
    return nullptr;
}

std::string DeclaredTableSchema(const plat::TRecordDeclaration& declaration)
{
    const std::string& table = PlainIdentifier(declaration.Table);
    std::string text = "CREATE TABLE IF NOT EXISTS " + table + " (";
    const char* separator = "\n    ";
    for (const plat::TRecordColumn& column : declaration.Columns) {
        text += separator;
        separator = ",\n    ";
        text += PlainIdentifier(column.Name);
        // Every kind but Float becomes sized bytes: a column X of size 10 gives "X BYTES(10)",
        // which TranslateNeutralSchema turns into the engine's type with a length check.
        text += column.Kind == plat::TColumnKind::Float ? " FLOAT64" : " BYTES(" + std::to_string(column.Size) + ")";
        if (plat::SameText(column.Name, plat::TRecordDeclaration::kKeyColumn))
            text += " NOT NULL REFERENCES COMPANY (COMPANY_ID) ON DELETE CASCADE";
    }
    const std::string key(plat::TRecordDeclaration::kKeyColumn);
    text += "\n);\nCREATE INDEX IF NOT EXISTS " + table + "_" + key + " ON " + table + " (" + key + ");\n";
    return text;
}

} // namespace appsv::storage
