#pragma once

#include "platform/core/Variant.h"
#include "platform/db/DbTypes.h"
#include "platform/db/PackedValues.h"

#include <memory>
#include <vector>

namespace plat {

class TRowStore;

// One record of a client dataset with what the change log needs of it. A
// row read from the provider keeps its values as read in Original once it
// has been changed; a row inserted here has no original.
struct TRecordRow {
    int Id = 0;
    bool FromServer = false;
    TUpdateStatus Status = usUnmodified;
    std::vector<Variant> Values;
    TPackedValues Original;
    // One store per dataset-field column, in column order.
    std::vector<std::unique_ptr<TRowStore>> Nested;

    std::vector<Variant> OriginalValues() const { return Status == usUnmodified ? Values : Original.Unpack(); }
    Variant OriginalValue(std::size_t column) const { return Status == usUnmodified ? Values[column] : Original.At(column); }
    bool HasNestedChanges() const;
    // A change that would have to travel to the provider (its own or a detail's).
    bool NeedsApply() const;
};

// The rows of one dataset level: the top-level rows of a client dataset, or
// the detail rows below one master row.
class TRowStore {
public:
    std::vector<std::unique_ptr<TRecordRow>>& Rows() { return m_rows; }
    const std::vector<std::unique_ptr<TRecordRow>>& Rows() const { return m_rows; }

    TRecordRow& Add(std::unique_ptr<TRecordRow> row);
    void Remove(const TRecordRow* row);
    TRecordRow* FindById(int id);
    // Changed rows of this store and of every store below it.
    int ChangeCount() const;

private:
    std::vector<std::unique_ptr<TRecordRow>> m_rows;
};

// Creates the nested stores a new row needs.
void AddNestedStores(TRecordRow& row, int nestedColumns);

// Looks a row up in a whole tree of stores; null when none has that id.
TRecordRow* FindRowInTree(TRowStore& root, int id, TRowStore** owner = nullptr, TRecordRow** parent = nullptr);

} // namespace plat
