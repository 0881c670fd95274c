#pragma once

#include "platform/db/RecordDeclaration.h"

#include <span>
#include <string>
#include <string_view>

namespace appsv::storage {

// The single-record tables of the programs this server was built with (the
// build's list of programs), in that order; read once.
std::span<const plat::TRecordDeclaration> DeclaredTables();

// The declared table named so (any case); raises StorageError (Usage) for
// a table nobody declared.
const plat::TRecordDeclaration& DeclaredTable(std::string_view table);

class DeclaredStatements;

// The statements of a table of DeclaredTables(), made once for the process;
// none for any other declaration.
const DeclaredStatements* DeclaredTableStatements(const plat::TRecordDeclaration& declaration);

// The declared table served under the provider name (any case), or none.
const plat::TRecordDeclaration* FindDeclaredTableByProvider(std::string_view providerName);

// The neutral schema text that creates a declared table (see Migration):
// every column nullable but the key, which refers to its company, and an
// index on the key. It creates nothing that exists already.
std::string DeclaredTableSchema(const plat::TRecordDeclaration& declaration);

} // namespace appsv::storage
