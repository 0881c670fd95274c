/*
 * Serves the rows of an in-memory table as data packets and applies delta packets to it.
 * TableFromRows and RowValues convert between packet lists and nested tables. ApplyUpdates checks
 * the delta's fields, then an ApplyRun walks its rows, finds stored rows through a Level's key
 * map, collects errors and recurses into detail tables. Changes go straight into the table while
 * the run saves what it overwrites, so an apply ends either with Compact, which drops removed
 * rows, or with Restore. GetRecords keeps its read position in the caller's ownerData, not in the
 * provider.
 */
#include "platform/db/MemoryProvider.h"

#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/db/ValueCompare.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <unordered_map>

namespace plat {

namespace {

using Table = TMemoryProvider::Table;
using Row = TMemoryProvider::Row;

bool IsDetail(const TPacketField& field) { return field.DataType == ftDataSet; }

// Recurses into dataset fields, whose Children are the columns of the nested table. A row with too
// few or too many values raises EDatabaseError at whatever depth it stands.
Table TableFromRows(const std::vector<TPacketField>& fields, const Variant& rows)
{
    Table table{fields, {}};
    for (int i = 0; i < ListCount(rows); ++i) {
        const Variant& values = rows.At(i);
        if (ListCount(values) != static_cast<int>(fields.size()))
            throw EDatabaseError("Row " + std::to_string(i) + " has " + std::to_string(ListCount(values)) + " values for "
                                 + std::to_string(fields.size()) + " fields");
        Row row;
        for (size_t c = 0; c < fields.size(); ++c) {
            const Variant& value = values.At(static_cast<int>(c));
            if (IsDetail(fields[c])) {
                // The empty placeholder keeps Values lined up with Fields, while Details counts
                // dataset fields only. With fields A, D (a dataset) and B, B's value is Values[2]
                // and D's table is Details[0].
                row.Values.emplace_back();
                row.Details.push_back(TableFromRows(fields[c].Children, value));
            } else {
                row.Values.push_back(value);
            }
        }
        table.Rows.push_back(std::move(row));
    }
    return table;
}

Variant RowValues(const Table& table, const Row& row)
{
    Variant values = MakeList(static_cast<int>(table.Fields.size()));
    // Moves on at dataset fields only, in field order, and so meets the tables in the order
    // TableFromRows stored them.
    size_t detail = 0;
    for (size_t c = 0; c < table.Fields.size(); ++c) {
        if (IsDetail(table.Fields[c])) {
            const Table& details = row.Details[detail++];
            Variant nested = MakeList(static_cast<int>(details.Rows.size()));
            for (size_t r = 0; r < details.Rows.size(); ++r)
                nested.At(static_cast<int>(r)) = RowValues(details, details.Rows[r]);
            values.At(static_cast<int>(c)) = std::move(nested);
        } else {
            values.At(static_cast<int>(c)) = row.Values[c];
        }
    }
    return values;
}

int FieldIndex(const std::vector<TPacketField>& fields, std::string_view name)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (SameText(fields[i].Name, name))
            return static_cast<int>(i);
    }
    return -1;
}

// Order matters, names compare without regard to case, and nested fields are compared too. Key
// flags are not compared.
bool SameFields(const std::vector<TPacketField>& a, const std::vector<TPacketField>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SameText(a[i].Name, b[i].Name) || a[i].DataType != b[i].DataType || !SameFields(a[i].Children, b[i].Children))
            return false;
    }
    return true;
}

} // namespace

// Identifies a row by its key values, numbers by value whatever their type.
std::string KeyText(const Variant& value)
{
    // The length prefix keeps joined parts apart: "ab", "c" gives 3:sab2:sc, but "a", "bc" gives
    // 2:sa3:sbc. Null and empty share one text, and integer 1 and float 1.0 both give 2:n1.
    const Variant& v = value.Deref();
    std::string part;
    switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null: part = "-"; break;
    case VarType::Integer:
    case VarType::Float:
    case VarType::Boolean:
    case VarType::Date: {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "n%.17g", v.AsFloat());
        part = buffer;
        break;
    }
    case VarType::String: part = "s" + v.AsString(); break;
    default: part = "o"; break;
    }
    return std::to_string(part.size()) + ":" + part;
}

// The state of one ApplyUpdates call. Errors and Stopped are shared by all levels, so a failed
// detail row counts towards the same limit and ends the loops above it too.
struct TMemoryProvider::ApplyRun {
    const std::vector<Refusal>& Refusals;
    int MaxErrors;
    std::vector<TReconcileInfo> Errors;
    bool Stopped = false;
    // What the apply changed in the top table, put back when it is not
    // committed, so that the table is never copied whole: the replaced values
    // of a table without details, else each changed row as it was.
    struct SavedValue {
        // Row indexes hold until Restore, because during the run the top table only grows at its
        // end and is not compacted.
        size_t Row;
        size_t Column;
        Variant Value;
    };
    Table* Top = nullptr;
    // One flag for each row the top table had at the start, so its size is also the original row
    // count. An index at or past it is a row this apply added.
    std::vector<bool> IsSaved;
    std::vector<std::pair<size_t, Row>> SavedRows;
    // In chunks: a growing vector would hold its old and new buffers at once,
    // half again the saved values of a large apply.
    std::deque<SavedValue> SavedValues;

    // The rows of one table during an apply, found by their key; removed
    // rows stay in place until the level is done.
    struct Level {
        Table& Data;
        std::vector<int> Keys;
        // True when the fields mark a key. Without one, Keys lists all columns but dataset fields,
        // and Insert skips its duplicate check, so equal rows can stand side by side.
        bool Keyed = false;
        // Several rows may share a key text when there is no key, and a row whose key changes gets
        // a second entry while the old one stays.
        std::unordered_multimap<std::string, size_t> ByKey;
        // Runs parallel to Data.Rows, so whatever adds a row must extend both.
        std::vector<bool> Removed;

        explicit Level(Table& table) : Data(table)
        {
            for (size_t c = 0; c < table.Fields.size(); ++c) {
                if ((table.Fields[c].Flags & pfInKey) && !IsDetail(table.Fields[c]))
                    Keys.push_back(static_cast<int>(c));
            }
            Keyed = !Keys.empty();
            if (!Keyed) {
                for (size_t c = 0; c < table.Fields.size(); ++c) {
                    if (!IsDetail(table.Fields[c]))
                        Keys.push_back(static_cast<int>(c));
                }
            }
            for (size_t r = 0; r < table.Rows.size(); ++r)
                ByKey.emplace(KeyOfRow(table.Rows[r]), r);
            Removed.assign(table.Rows.size(), false);
        }

        std::string KeyOfRow(const Row& row) const
        {
            std::string key;
            for (int c : Keys)
                key += KeyText(row.Values[static_cast<size_t>(c)]);
            return key;
        }

        std::string KeyOfList(const Variant& values) const
        {
            std::string key;
            for (int c : Keys)
                key += KeyText(values.At(c));
            return key;
        }

        // -1 when no live row has these key values. Entries of keys a row
        // no longer has are passed over.
        int Find(const Variant& values) const
        {
            const std::string key = KeyOfList(values);
            const auto [first, last] = ByKey.equal_range(key);
            for (auto it = first; it != last; ++it) {
                // If row 3 changed its key from 1 to 2, a search for 1 still reaches it through
                // the old entry; comparing its present key text rules it out.
                if (!Removed[it->second] && KeyOfRow(Data.Rows[it->second]) == key)
                    return static_cast<int>(it->second);
            }
            return -1;
        }

        void Add(Row row)
        {
            // Must come first: the size before push_back is the index the row will get, and the
            // key is read before the row is moved away.
            ByKey.emplace(KeyOfRow(row), Data.Rows.size());
            Data.Rows.push_back(std::move(row));
            Removed.push_back(false);
        }

        void Remove(size_t index) { Removed[index] = true; }

        void Compact()
        {
            // Closes the gaps in place and keeps the order: of rows 0 to 3 with row 1 removed, 2
            // moves to 1, 3 moves to 2 and three remain. ByKey and Removed are not adjusted, so
            // the level must not be searched afterwards.
            size_t kept = 0;
            for (size_t r = 0; r < Data.Rows.size(); ++r) {
                if (Removed[r])
                    continue;
                if (kept != r)
                    Data.Rows[kept] = std::move(Data.Rows[r]);
                ++kept;
            }
            Data.Rows.resize(kept);
        }
    };

    void Fail(int rowId, int code, std::string message, Variant current)
    {
        Errors.push_back({rowId, code, std::move(message), std::move(current)});
        // A negative limit never stops the run. With 0 the first error stops it, with 2 the third.
        if (MaxErrors >= 0 && static_cast<int>(Errors.size()) > MaxErrors)
            Stopped = true;
    }

    const Refusal* RefusalFor(const Table& table, const Variant& values) const
    {
        for (const Refusal& refusal : Refusals) {
            // The column is looked up in the table at hand, so one rule works at each level that
            // has such a field and is passed over elsewhere. The first matching rule decides.
            const int column = FieldIndex(table.Fields, refusal.Field);
            if (column >= 0 && ListCount(values) > column && SameValue(values.At(column), refusal.Value))
                return &refusal;
        }
        return nullptr;
    }

    static bool Unchanged(const Table& table, const Row& row, const Variant& original)
    {
        // Dataset fields are left out; detail rows are checked one by one when their own level is
        // applied.
        for (size_t c = 0; c < table.Fields.size(); ++c) {
            if (!IsDetail(table.Fields[c]) && !SameValue(row.Values[c], original.At(static_cast<int>(c))))
                return false;
        }
        return true;
    }

    void ApplyDetails(Table& table, size_t rowIndex, const Variant& newValues)
    {
        size_t detail = 0;
        for (size_t c = 0; c < table.Fields.size() && !Stopped; ++c) {
            if (!IsDetail(table.Fields[c]))
                continue;
            const Variant& nested = newValues.At(static_cast<int>(c));
            if (!nested.IsClear())
                ApplyRows(table.Rows[rowIndex].Details[detail], nested);
            // Counts columns without changes too, since Details holds a table for each dataset
            // field. Skipping one would send the next field's changes to the wrong table.
            ++detail;
        }
    }

    void Insert(Level& level, const TDeltaRow& delta)
    {
        Table& table = level.Data;
        if (level.Keyed && level.Find(*delta.NewValues) >= 0) {
            Fail(delta.RowId, kErrKeyViolation, "Key violation: a row with the same key exists", Variant());
            return;
        }
        Row row;
        for (size_t c = 0; c < table.Fields.size(); ++c) {
            const bool detail = IsDetail(table.Fields[c]);
            row.Values.push_back(detail ? Variant() : delta.NewValues->At(static_cast<int>(c)));
            if (detail)
                row.Details.push_back(Table{table.Fields[c].Children, {}});
        }
        level.Add(std::move(row));
        // The row has to be stored first, because details are applied to the table's own copy. Its
        // detail tables start empty and are filled by the nested delta rows.
        ApplyDetails(table, table.Rows.size() - 1, *delta.NewValues);
    }

    void ApplyRow(Level& level, const TDeltaRow& delta)
    {
        Table& table = level.Data;
        // A delete is judged by the values the row had, other changes by the new ones. An
        // unmodified row can still carry detail changes, so it skips the refusals and the change
        // check below, but it must be found.
        const Variant& checked = delta.Status == usDeleted ? *delta.OldValues : *delta.NewValues;
        if (const Refusal* refusal = delta.Status == usUnmodified ? nullptr : RefusalFor(table, checked)) {
            Fail(delta.RowId, refusal->ErrorCode, refusal->Message, Variant());
            return;
        }
        if (delta.Status == usInserted)
            return Insert(level, delta);
        // Searches by the old values, so that a row whose key itself is being changed is found.
        const int found = level.Find(*delta.OldValues);
        if (found < 0) {
            Fail(delta.RowId, kErrRowChanged, "The record was deleted by another user since it was read", Variant());
            return;
        }
        const auto index = static_cast<size_t>(found);
        Row& row = table.Rows[index];
        if (delta.Status != usUnmodified && !Unchanged(table, row, *delta.OldValues)) {
            // The row's present values go with the error; the failures above pass none.
            Fail(delta.RowId, kErrRowChanged, "The record was changed by another user since it was read", RowValues(table, row));
            return;
        }
        // Only marks the row, so the indexes in the key map and in the saved values stay right and
        // Restore has nothing to put back for it.
        if (delta.Status == usDeleted)
            return level.Remove(index);
        // Must come before the first write, including those to the detail tables below, which only
        // this copy can bring back.
        SaveRow(level, index);
        if (delta.Status == usModified) {
            const std::string key = level.KeyOfRow(row);
            for (size_t c = 0; c < table.Fields.size(); ++c) {
                if (!IsDetail(table.Fields[c]))
                    Replace(level, index, c, delta.NewValues->At(static_cast<int>(c)));
            }
            // A changed key gets its own entry, so that later rows of the same delta find the row
            // under its new values.
            if (std::string changed = level.KeyOfRow(row); changed != key)
                level.ByKey.emplace(std::move(changed), index);
        }
        ApplyDetails(table, index, *delta.NewValues);
    }

    // Chooses how to save: cell by cell for a top table without dataset fields, otherwise by whole
    // row, because changes inside detail tables are not recorded singly.
    bool SavesValues(const Level& level) const { return &level.Data == Top && !HasDetails(*Top); }

    static bool HasDetails(const Table& table)
    {
        return std::any_of(table.Fields.begin(), table.Fields.end(), IsDetail);
    }

    void SaveRow(const Level& level, size_t index)
    {
        // A nested row needs no copy, since the top row holding it was saved whole or is new. A
        // row already saved must not be saved again, or the changed values would take the place of
        // the originals.
        if (&level.Data != Top || SavesValues(level) || index >= IsSaved.size() || IsSaved[index])
            return;
        IsSaved[index] = true;
        SavedRows.emplace_back(index, level.Data.Rows[index]);
    }

    void Replace(const Level& level, size_t index, size_t column, const Variant& value)
    {
        Variant& slot = level.Data.Rows[index].Values[column];
        // An equal value is neither written nor saved, so the saved data grows with real changes
        // only.
        if (slot == value)
            return;
        if (SavesValues(level) && index < IsSaved.size())
            SavedValues.push_back({index, column, std::move(slot)});
        slot = value;
    }

    void ApplyAll(Level& level, const Variant& deltaRows)
    {
        const int n = static_cast<int>(level.Data.Fields.size());
        for (int i = 0; i < ListCount(deltaRows) && !Stopped; ++i)
            ApplyRow(level, DecodeDeltaRow(deltaRows.At(i), n));
    }

    // Detail tables can be compacted at once, because an undo replaces or drops the whole top row
    // with its details.
    void ApplyRows(Table& table, const Variant& deltaRows)
    {
        Level level(table);
        ApplyAll(level, deltaRows);
        level.Compact();
    }

    // The top table as it was: changed rows back, added rows gone (removed
    // ones were only marked).
    void Restore()
    {
        // Newest first, so that the oldest save wins: a cell changed from 1 to 2 to 3 saved 1,
        // then 2, and ends at 1 again.
        for (auto it = SavedValues.rbegin(); it != SavedValues.rend(); ++it)
            Top->Rows[it->Row].Values[it->Column] = std::move(it->Value);
        for (auto& [index, row] : SavedRows)
            Top->Rows[index] = std::move(row);
        Top->Rows.resize(IsSaved.size());
    }
};

TMemoryProvider::TMemoryProvider(std::vector<TPacketField> fields)
    : m_table{std::move(fields), {}}
{
}

TMemoryProvider::~TMemoryProvider() = default;

void TMemoryProvider::AddRow(std::vector<Variant> values)
{
    // Packs the values as a one-row list, so that TableFromRows checks their count and unpacks
    // details. Duplicate keys are not looked for here, only in an apply.
    Variant rows = MakeList(1);
    rows.At(0) = Variant::ArrayOf(std::move(values));
    Table added = TableFromRows(m_table.Fields, rows);
    m_table.Rows.push_back(std::move(added.Rows.front()));
}

int TMemoryProvider::ColumnOf(std::string_view field) const
{
    const int column = FieldIndex(m_table.Fields, field);
    if (column < 0)
        throw EDatabaseError("Field '" + std::string(field) + "' not found");
    return column;
}

Variant TMemoryProvider::Value(int row, std::string_view field) const
{
    const int column = ColumnOf(field);
    if (row < 0 || row >= RowCount())
        throw EDatabaseError("Row " + std::to_string(row) + " not found");
    // For a dataset field this is the empty placeholder; DetailRows gives its rows.
    return m_table.Rows[static_cast<size_t>(row)].Values[static_cast<size_t>(column)];
}

void TMemoryProvider::SetValue(int row, std::string_view field, Variant value)
{
    const int column = ColumnOf(field);
    if (row < 0 || row >= RowCount())
        throw EDatabaseError("Row " + std::to_string(row) + " not found");
    m_table.Rows[static_cast<size_t>(row)].Values[static_cast<size_t>(column)] = std::move(value);
}

void TMemoryProvider::DeleteRow(int row)
{
    if (row < 0 || row >= RowCount())
        throw EDatabaseError("Row " + std::to_string(row) + " not found");
    // Later rows move down one index, so row numbers taken earlier no longer fit them.
    m_table.Rows.erase(m_table.Rows.begin() + row);
}

Variant TMemoryProvider::DetailRows(int row, std::string_view field) const
{
    const int column = ColumnOf(field);
    if (row < 0 || row >= RowCount())
        throw EDatabaseError("Row " + std::to_string(row) + " not found");
    return RowValues(m_table, m_table.Rows[static_cast<size_t>(row)]).At(column);
}

void TMemoryProvider::RefuseRows(std::string field, Variant value, int errorCode, std::string message)
{
    m_refusals.push_back({std::move(field), std::move(value), errorCode, std::move(message)});
}

Variant TMemoryProvider::GetRecords(int count, int& recsOut, int options, const std::string&, Variant&, Variant& ownerData)
{
    const int total = RowCount();
    // ownerData holds the index of the next row to send. With 10 rows, ownerData 4 and count 3,
    // rows 4 to 6 go out, recsOut is 3 and ownerData becomes 7. The clamp covers a position left
    // past the end after deletions, which gives an empty packet.
    int first = (options & grReset) || ownerData.IsClear() ? 0 : ownerData.AsInt();
    first = std::clamp(first, 0, total);
    // A negative count takes all the remaining rows.
    const int last = count < 0 ? total : std::min(total, first + count);
    Variant rows = MakeList(last - first);
    for (int r = first; r < last; ++r)
        rows.At(r - first) = RowValues(m_table, m_table.Rows[static_cast<size_t>(r)]);
    recsOut = last - first;
    ownerData = last;
    return MakeDataPacket(m_table.Fields, std::move(rows));
}

Variant TMemoryProvider::ApplyUpdates(const Variant& delta, int maxErrors, int& errorCount, Variant&)
{
    // Counted before anything can raise, so ApplyCount includes failed applies.
    ++m_applyCount;
    if (!m_failure.empty())
        throw EDatabaseError(m_failure);
    std::vector<TPacketField> fields;
    const Variant& rows = ReadDeltaPacket(delta, fields);
    // Checked before any row is touched, because from here on values are matched to fields by
    // position alone.
    if (!SameFields(fields, m_table.Fields))
        throw EDatabaseError("The delta's fields do not match the provider's");
    ApplyRun run{m_refusals, maxErrors, {}, false, &m_table, std::vector<bool>(m_table.Rows.size(), false), {}, {}};
    // The top level goes through ApplyAll, not ApplyRows: compacting must wait until the outcome
    // is known, as Restore needs the rows at their old indexes.
    ApplyRun::Level level(m_table);
    try {
        run.ApplyAll(level, rows);
    } catch (...) {
        // Undoes the rows applied before the exception; errorCount is not written in this case.
        run.Restore();
        throw;
    }
    errorCount = static_cast<int>(run.Errors.size());
    if (ApplyCommitted(maxErrors, errorCount))
        level.Compact();
    else
        run.Restore();
    // The errors go back to the caller whether the changes were kept or undone.
    return EncodeReconcileList(run.Errors);
}

Variant TMemoryProvider::DataRequest(const Variant& data)
{
    // Recorded even when no handler is set; the answer is then an empty Variant.
    m_lastDataRequest = data;
    return m_dataRequest ? m_dataRequest(data) : Variant();
}

} // namespace plat
