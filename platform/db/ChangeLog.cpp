/*
 * Carries row changes from the first edit to undo, revert, merge or delta. The first change of an
 * unmodified row packs its values into Original, which later changes leave alone, so the values as
 * read stay available. Record has to run before the row is marked, since it logs the status that
 * the change replaces. Revert and merge gather the addresses of the rows they touch, in the form
 * that Forget takes to drop log entries.
 */
#include "platform/db/ChangeLog.h"

#include "platform/db/DataPacket.h"
#include "platform/db/ValueCompare.h"

namespace plat {

namespace {

// Reads the nested stores of the row, so it has to run before the row is removed from its store.
void CollectTree(const TRecordRow& row, std::set<const TRecordRow*>& touched)
{
    touched.insert(&row);
    for (const auto& nested : row.Nested) {
        for (const auto& child : nested->Rows())
            CollectTree(*child, touched);
    }
}

// The list has one element per definition, and detail columns stay unfilled for the caller to set.
Variant ValueList(const std::vector<Variant>& values, const std::vector<TFieldDef>& defs)
{
    Variant list = MakeList(static_cast<int>(defs.size()));
    for (size_t c = 0; c < defs.size() && c < values.size(); ++c) {
        if (defs[c].DataType != ftDataSet)
            list.At(static_cast<int>(c)) = values[c];
    }
    return list;
}

} // namespace

void TChangeLog::Record(TRowStore& store, TRecordRow& row, bool inserted)
{
    // A row changed for the first time keeps its values as read in Original:
    // undoing takes them from there.
    const bool snapshot = !inserted && row.Status != usUnmodified;
    m_entries.push_back(Entry{&store, &row, inserted, row.Status,
                              snapshot ? std::make_unique<Snapshot>(Snapshot{row.Values, row.Original}) : nullptr});
}

bool TChangeLog::UndoLast(TRecordRow** touched)
{
    if (m_entries.empty())
        return false;
    Entry entry = std::move(m_entries.back());
    m_entries.pop_back();
    *touched = nullptr;
    if (entry.Inserted) {
        entry.Store->Remove(entry.Row);
        return true;
    }
    // The logged status tells where the old values are. Say a price read as 10 was changed to 12
    // and then to 15: the first undo takes 12 from the snapshot and leaves the row modified, the
    // second takes 10 from Original and leaves it unmodified.
    if (entry.Status == usUnmodified) {
        entry.Row->Values = entry.Row->Original.Unpack();
        entry.Row->Original.Clear();
    } else {
        entry.Row->Values = std::move(entry.Before->Values);
        entry.Row->Original = std::move(entry.Before->Original);
    }
    entry.Row->Status = entry.Status;
    *touched = entry.Row;
    return true;
}

void TChangeLog::Forget(const std::set<const TRecordRow*>& rows)
{
    // Entries hold plain row pointers, so one left behind for a removed row would make UndoLast
    // follow a dangling pointer. Rows are matched by address and not read.
    std::erase_if(m_entries, [&rows](const Entry& e) { return rows.count(e.Row) > 0; });
}

void MarkModified(TRecordRow& row)
{
    // A second change must not pack again, or the edited values would replace those that were
    // read. An inserted row keeps its status and so still goes out as an insert.
    if (row.Status == usUnmodified) {
        row.Original = TPackedValues(row.Values);
        row.Status = usModified;
    }
}

void MarkDeleted(TRecordRow& row)
{
    if (row.Status == usUnmodified)
        row.Original = TPackedValues(row.Values);
    row.Status = usDeleted;
}

void RevertRow(TRowStore& store, TRecordRow* row, std::set<const TRecordRow*>& touched)
{
    CollectTree(*row, touched);
    // A row that did not come from the server has no earlier values to return to, so it leaves the
    // store with its details.
    if (!row->FromServer) {
        store.Remove(row);
        return;
    }
    if (row->Status != usUnmodified) {
        row->Values = row->Original.Unpack();
        row->Original.Clear();
        row->Status = usUnmodified;
    }
    for (auto& nested : row->Nested)
        RevertTree(*nested, touched);
}

void RevertTree(TRowStore& store, std::set<const TRecordRow*>& touched)
{
    // The pointers are copied first because RevertRow may remove rows, which would upset a loop
    // over the store's own list.
    std::vector<TRecordRow*> rows;
    for (auto& row : store.Rows())
        rows.push_back(row.get());
    for (TRecordRow* row : rows) {
        if (row->NeedsApply() || !row->FromServer || row->Status != usUnmodified)
            RevertRow(store, row, touched);
    }
}

void MergeRow(TRowStore& store, TRecordRow* row, std::set<const TRecordRow*>& touched)
{
    touched.insert(row);
    if (row->Status == usDeleted) {
        CollectTree(*row, touched);
        store.Remove(row);
        return;
    }
    row->Status = usUnmodified;
    row->Original.Clear();
    // From now on a revert restores this row instead of removing it.
    row->FromServer = true;
}

void MergeApplied(TRowStore& store, const std::set<int>& refusedIds, std::set<const TRecordRow*>& touched)
{
    std::vector<TRecordRow*> rows;
    for (auto& row : store.Rows())
        rows.push_back(row.get());
    for (TRecordRow* row : rows) {
        // Skips the nested loop below as well, so the details of a refused row stay pending.
        if (refusedIds.count(row->Id))
            continue;
        if (row->Status == usDeleted && !row->FromServer) {
            CollectTree(*row, touched);
            store.Remove(row);
            continue;
        }
        if (row->Status == usDeleted) {
            MergeRow(store, row, touched);
            continue;
        }
        if (row->Status != usUnmodified)
            MergeRow(store, row, touched);
        // The same ids are passed down, so a refused detail row keeps its change even when its
        // master is merged.
        for (auto& nested : row->Nested)
            MergeApplied(*nested, refusedIds, touched);
    }
}

void ReconcileRow(TReconcileAction action, TRowStore& owner, TRecordRow* row, const Variant& current,
                  std::set<const TRecordRow*>& touched)
{
    // A list whose length differs from the row's counts as no server row, which also keeps the
    // column indices below in range.
    const bool onServer = current.IsArray() && ListCount(current) == static_cast<int>(row->Values.size());
    std::vector<Variant> original = row->Original.Unpack();
    const auto copyServerValues = [&](std::vector<Variant>& into, bool onlyUnchanged) {
        for (size_t c = 0; c < into.size(); ++c) {
            // Detail columns carry the provider's detail rows: those stay as they are here.
            if (!current.At(static_cast<int>(c)).IsArray() && (!onlyUnchanged || SameValue(row->Values[c], original[c])))
                into[c] = current.At(static_cast<int>(c));
        }
    };
    const auto copyServerValuesIntoOriginal = [&] {
        copyServerValues(original, false);
        row->Original = TPackedValues(original);
    };
    switch (action) {
    case raSkip:
    case raAbort:
    case raCorrect: return;
    case raCancel: RevertRow(owner, row, touched); return;
    case raRefresh:
        if (!onServer) {
            // Read before the revert, which removes a row inserted here; the pointer must not be
            // used after that.
            const bool fromServer = row->FromServer;
            RevertRow(owner, row, touched);
            if (fromServer)
                owner.Remove(row);
            return;
        }
        copyServerValues(row->Values, false);
        row->Status = usUnmodified;
        row->Original.Clear();
        row->FromServer = true;
        touched.insert(row);
        return;
    case raMerge:
        if (onServer && row->Status == usModified) {
            // Values go first, because the test for unchanged columns needs the old originals.
            // Read as (1, 2), edited to (5, 2), with (1, 3) on the server, the row becomes (5, 3)
            // and its originals (1, 3).
            copyServerValues(row->Values, true);
            copyServerValuesIntoOriginal();
        } else if (onServer && row->Status == usDeleted) {
            // The row stays deleted, but its next delta carries the server's current values as the
            // old ones.
            copyServerValuesIntoOriginal();
        } else if (!onServer && row->Status == usModified) {
            // The server has no such row any more, so the edited row goes out as an insert,
            // without old values.
            row->FromServer = false;
            row->Status = usInserted;
            row->Original.Clear();
        } else if (!onServer && row->Status == usDeleted) {
            // The row is gone on both sides, so the deletion counts as applied.
            MergeRow(owner, row, touched);
        }
        return;
    }
}

Variant BuildDeltaRows(const TRowStore& store, const std::vector<TFieldDef>& defs)
{
    std::vector<Variant> rows;
    rows.reserve(store.Rows().size());
    for (const auto& row : store.Rows()) {
        if (!row->NeedsApply())
            continue;
        Variant oldValues;
        Variant newValues;
        if (row->Status != usInserted)
            oldValues = ValueList(row->OriginalValues(), defs);
        if (row->Status != usDeleted) {
            newValues = ValueList(row->Values, defs);
            // Nested has one store per detail column, in column order. If columns 1 and 3 are
            // details, they use stores 0 and 1, so the counter must advance even when a store has
            // no changes.
            size_t nested = 0;
            for (size_t c = 0; c < defs.size(); ++c) {
                if (defs[c].DataType != ftDataSet)
                    continue;
                const TRowStore& details = *row->Nested[nested++];
                if (details.ChangeCount() > 0)
                    newValues.At(static_cast<int>(c)) = BuildDeltaRows(details, defs[c].ChildDefs);
            }
        }
        rows.push_back(EncodeDeltaRow(row->Id, row->Status, std::move(oldValues), std::move(newValues)));
    }
    return Variant::ArrayOf(std::move(rows));
}

Variant BuildDataRows(const TRowStore& store, const std::vector<TFieldDef>& defs)
{
    std::vector<Variant> rows;
    rows.reserve(store.Rows().size());
    for (const auto& row : store.Rows()) {
        if (row->Status == usDeleted)
            continue;
        Variant values = ValueList(row->Values, defs);
        size_t nested = 0;
        for (size_t c = 0; c < defs.size(); ++c) {
            // Unlike in a delta, the details are written whether or not they have changes.
            if (defs[c].DataType == ftDataSet)
                values.At(static_cast<int>(c)) = BuildDataRows(*row->Nested[nested++], defs[c].ChildDefs);
        }
        rows.push_back(std::move(values));
    }
    return Variant::ArrayOf(std::move(rows));
}

} // namespace plat
