/*
 * Keeps the rows of a dataset level as a tree in which a store owns its rows and a row owns its
 * nested stores. Counting changes and looking up a row both recurse through that tree, so a master
 * row with changed details needs applying even when its own status is unmodified.
 */
#include "platform/db/RowStore.h"

#include <algorithm>

namespace plat {

bool TRecordRow::HasNestedChanges() const
{
    return std::any_of(Nested.begin(), Nested.end(), [](const auto& store) { return store->ChangeCount() > 0; });
}

bool TRecordRow::NeedsApply() const
{
    // A row inserted here and then deleted was never known to the provider, so there is nothing to
    // send.
    if (Status == usDeleted)
        return FromServer;
    return Status != usUnmodified || HasNestedChanges();
}

TRecordRow& TRowStore::Add(std::unique_ptr<TRecordRow> row)
{
    // Rows are held by pointer, so the returned reference survives later growth of the vector.
    m_rows.push_back(std::move(row));
    return *m_rows.back();
}

void TRowStore::Remove(const TRecordRow* row)
{
    // Erasing destroys the row; a row that is not in this store is ignored.
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [row](const auto& r) { return r.get() == row; });
    if (it != m_rows.end())
        m_rows.erase(it);
}

TRecordRow* TRowStore::FindById(int id)
{
    for (auto& row : m_rows) {
        if (row->Id == id)
            return row.get();
    }
    return nullptr;
}

int TRowStore::ChangeCount() const
{
    int count = 0;
    for (const auto& row : m_rows) {
        if (row->Status != usUnmodified && (row->Status != usDeleted || row->FromServer))
            ++count;
        for (const auto& nested : row->Nested)
            count += nested->ChangeCount();
    }
    return count;
}

void AddNestedStores(TRecordRow& row, int nestedColumns)
{
    while (static_cast<int>(row.Nested.size()) < nestedColumns)
        row.Nested.push_back(std::make_unique<TRowStore>());
}

TRecordRow* FindRowInTree(TRowStore& root, int id, TRowStore** owner, TRecordRow** parent)
{
    for (auto& row : root.Rows()) {
        if (row->Id == id) {
            if (owner)
                *owner = &root;
            return row.get();
        }
        for (auto& nested : row->Nested) {
            TRecordRow* found = FindRowInTree(*nested, id, owner, parent);
            if (found) {
                // The innermost level sets the parent and outer levels leave it alone, so the
                // caller must pass it in as null. It stays null for a top-level row.
                if (parent && *parent == nullptr)
                    *parent = row.get();
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace plat
