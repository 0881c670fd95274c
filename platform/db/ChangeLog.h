#pragma once

#include "platform/db/FieldDefs.h"
#include "platform/db/RowStore.h"

#include <memory>
#include <set>
#include <vector>

namespace plat {

// The order of the changes made to a tree of row stores, for undoing them
// one by one. The rows keep their own update status and original values;
// the log only remembers what each change replaced.
class TChangeLog {
public:
    // The row before a change of a row that was already changed. A row's
    // first change needs none (the row keeps its values as read in
    // Original), and most changes are first changes: the entry stays small.
    struct Snapshot {
        std::vector<Variant> Values;
        TPackedValues Original;
    };
    struct Entry {
        TRowStore* Store = nullptr;
        TRecordRow* Row = nullptr;
        bool Inserted = false; // the change created the row
        TUpdateStatus Status = usUnmodified;
        std::unique_ptr<Snapshot> Before;
    };

    // Call before the row changes (after it was added, for an insert).
    void Record(TRowStore& store, TRecordRow& row, bool inserted);
    bool Empty() const { return m_entries.empty(); }
    // Undoes the last change and answers the row it touched (none when that
    // row was removed, or when the log is empty).
    bool UndoLast(TRecordRow** touched);
    // Forgets the changes of these rows (they were merged, reverted or removed).
    void Forget(const std::set<const TRecordRow*>& rows);
    void Clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};

// Marks a row changed before new values are written into it.
void MarkModified(TRecordRow& row);
void MarkDeleted(TRecordRow& row);
// Back to the values as read (rows inserted here leave the store); the
// rows of the row's details go back too. Collects every row touched.
void RevertRow(TRowStore& store, TRecordRow* row, std::set<const TRecordRow*>& touched);
void RevertTree(TRowStore& store, std::set<const TRecordRow*>& touched);
// The provider has the row as it is now.
void MergeRow(TRowStore& store, TRecordRow* row, std::set<const TRecordRow*>& touched);
// Merges every row that needed applying, except the refused ones and the
// details of refused rows.
void MergeApplied(TRowStore& store, const std::set<int>& refusedIds, std::set<const TRecordRow*>& touched);
// Applies the action chosen for a row the provider refused; current holds
// the provider's values of the row (a list), or nothing when it has none.
void ReconcileRow(TReconcileAction action, TRowStore& owner, TRecordRow* row, const Variant& current,
                  std::set<const TRecordRow*>& touched);
// The delta rows of a store (docs/data-packets.md), details nested.
Variant BuildDeltaRows(const TRowStore& store, const std::vector<TFieldDef>& defs);
// The current rows of a store in data-packet form, details nested.
Variant BuildDataRows(const TRowStore& store, const std::vector<TFieldDef>& defs);

} // namespace plat
