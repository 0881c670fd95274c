#pragma once

#include "appserver/storage/Sql.h"

#include <string>

namespace plat {
struct TRecordDeclaration;
}

namespace appsv::storage {

// The statements that read and write a declared single-record table, made
// from its declaration: every column in declaration order, every value a
// bound parameter. Update and Delete find the row by all its original
// values (IS NOT DISTINCT FROM, so nulls match; the key by equality). A name that is not a plain
// identifier raises StorageError (Schema), so no text of the declaration
// beyond its names reaches a statement.
class DeclaredStatements {
public:
    explicit DeclaredStatements(const plat::TRecordDeclaration& declaration);

    // Parameter: the company. Oldest record first.
    Sql Select() const { return Sql(m_select); }
    // Parameters: every value.
    Sql Insert() const { return Sql(m_insert); }
    // Parameters: every new value but the key's, then every original value.
    Sql Update() const { return Sql(m_update); }
    // Parameters: every original value.
    Sql Delete() const { return Sql(m_delete); }

private:
    std::string m_select;
    std::string m_insert;
    std::string m_update;
    std::string m_delete;
};

// The name itself; raises StorageError (Schema) unless it is a plain
// identifier (letters, digits and '_', not led by a digit).
const std::string& PlainIdentifier(const std::string& name);

} // namespace appsv::storage
