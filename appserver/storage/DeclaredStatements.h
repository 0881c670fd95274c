#pragma once

#include "appserver/storage/Sql.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
    // The same update setting only the columns marked in `changed` (one flag
    // per column, in declaration order; never the key), matching the
    // originals marked in `nullOriginals` (the same shape) as null:
    // parameters the new values of the changed columns, then every original
    // value but those matched as null. The row is matched as by Update, so a
    // concurrent change is found all the same; the engines check and write
    // only what is set. Without a changed column, or once the table has had
    // more distinct shapes than are kept, it is Update: `changed` is then
    // left marking what that sets, every column but the key, and
    // `nullOriginals` marking none; the key's original is never marked.
    Sql UpdateOf(std::vector<bool>& changed, std::vector<bool>& nullOriginals) const;
    // Parameters: every original value.
    Sql Delete() const { return Sql(m_delete); }

private:
    // Each text is kept while the process runs, for the engines to keep
    // prepared: a form edits a few sets of columns, over and over.
    struct NarrowUpdates {
        std::mutex Lock;
        std::map<std::vector<bool>, std::string> Texts;
    };

    Sql WholeUpdate(std::vector<bool>& changed, std::vector<bool>& nullOriginals) const;

    const plat::TRecordDeclaration* m_declaration;
    std::string m_select;
    std::string m_insert;
    std::string m_update;
    std::string m_delete;
    std::unique_ptr<NarrowUpdates> m_narrow = std::make_unique<NarrowUpdates>();
};

// The name itself; raises StorageError (Schema) unless it is a plain
// identifier (letters, digits and '_', not led by a digit).
const std::string& PlainIdentifier(const std::string& name);

} // namespace appsv::storage
