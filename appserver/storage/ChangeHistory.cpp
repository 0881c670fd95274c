/*
 * Writes the differences between two sets of column values to CHANGE_HISTORY, reads them back
 * newest first and prunes old ones. RecordChange and PruneBefore build HistoryEntry objects and
 * hand them to Add, which binds them in batches and sends them by ExecuteDeferred. Inside a
 * transaction a failed insert may therefore show only at a later statement or at the commit.
 * Entries goes the other way: it runs one fixed SELECT, and FromRow rebuilds an entry from each
 * row.
 */
#include "appserver/storage/ChangeHistory.h"

#include "appserver/storage/StorageError.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace appsv::storage {

namespace {

constexpr std::string_view kInsertHead = "INSERT INTO CHANGE_HISTORY (CHANGED_AT, TABLE_NAME, RECORD_KEY, PROGRAM_ID, "
                                         "CHANGE_KIND, COLUMN_NAME, OLD_VALUE, NEW_VALUE, USER_ID, SERVED_BY) VALUES ";
// One placeholder for each column of kInsertHead, in the order AppendValues pushes the values. A
// new column has to be added to all three, and to the factor 10 in Add.
constexpr std::string_view kInsertRow = "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// A save's entries go in statements of up to this many rows: one statement
// for the usual few changed columns, and a handful of texts for the engines
// to keep prepared.
constexpr std::size_t kRowsPerInsert = 16;

// A prune note belongs to no company; it is listed whenever no table is asked for.
constexpr Sql kSelect = "SELECT HISTORY_ID, CHANGED_AT, TABLE_NAME, RECORD_KEY, PROGRAM_ID, CHANGE_KIND, COLUMN_NAME, "
                        "OLD_VALUE, NEW_VALUE, USER_ID, SERVED_BY FROM CHANGE_HISTORY "
                        "WHERE (RECORD_KEY = ? OR (? = '' AND CHANGE_KIND = 'P')) AND (? = '' OR TABLE_NAME = ?) "
                        "AND (? = '' OR PROGRAM_ID = ?) AND CHANGED_AT >= ? "
                        "ORDER BY CHANGED_AT DESC, HISTORY_ID DESC LIMIT ?";

// The comparison is strict: an entry stamped exactly at the bound stays.
constexpr Sql kPrune = "DELETE FROM CHANGE_HISTORY WHERE CHANGED_AT < ?";

constexpr const char* kHistoryTable = "CHANGE_HISTORY";

Value Nullable(const std::optional<std::string>& text)
{
    return text ? Value(*text) : Value();
}

std::optional<std::string> NullableText(const Row& row, std::string_view column)
{
    if (row.IsNull(column))
        return std::nullopt;
    return row.Text(column);
}

} // namespace

// The texts are made once, from the literal row above repeated; no value
// ever reaches them.
Sql ChangeHistory::InsertRows(std::size_t rows)
{
    // Built on the first call and only read afterwards. Element i holds the text for i + 1 rows,
    // so texts[2] ends in three groups of placeholders.
    static const std::array<std::string, kRowsPerInsert> texts = [] {
        std::array<std::string, kRowsPerInsert> made;
        std::string text(kInsertHead);
        for (std::size_t i = 0; i < kRowsPerInsert; ++i) {
            text += i == 0 ? "" : ", ";
            text += kInsertRow;
            made[i] = text;
        }
        return made;
    }();
    // Valid for 1 to kRowsPerInsert rows. A count of 0 wraps round to the largest index, and at()
    // throws for it as it does for 17.
    return Sql(std::string_view(texts.at(rows - 1)));
}

namespace {

void AppendValues(Params& params, const HistoryEntry& entry)
{
    // The kind is stored as the one letter behind its enumerator. FromRow casts that letter back
    // and kSelect compares it with 'P', so changing a letter cuts off the rows already written.
    params.insert(params.end(), {entry.ChangedAt, entry.Table, entry.RecordKey, entry.ProgramId,
                                    std::string(1, static_cast<char>(entry.Kind)), entry.Column,
                                    Nullable(entry.OldValue), Nullable(entry.NewValue), entry.UserId, entry.ServedBy});
}

HistoryEntry FromRow(const Row& row)
{
    HistoryEntry entry;
    entry.Id = row.Integer("HISTORY_ID");
    entry.ChangedAt = row.Text("CHANGED_AT");
    entry.Table = row.Text("TABLE_NAME");
    entry.RecordKey = row.Text("RECORD_KEY");
    entry.ProgramId = row.Text("PROGRAM_ID");
    const std::string kind = row.Text("CHANGE_KIND");
    // A row with an empty kind reads as an update. Any other letter is cast unchecked, so Kind can
    // hold a value that no enumerator names.
    entry.Kind = static_cast<ChangeKind>(kind.empty() ? 'U' : kind.front());
    entry.Column = row.Text("COLUMN_NAME");
    entry.OldValue = NullableText(row, "OLD_VALUE");
    entry.NewValue = NullableText(row, "NEW_VALUE");
    entry.UserId = row.Text("USER_ID");
    entry.ServedBy = row.Text("SERVED_BY");
    return entry;
}

} // namespace

std::string HistoryNow()
{
    using namespace std::chrono;
    // One clock reading gives both the seconds and the microseconds, so the two parts cannot come
    // from different moments.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    char text[80]; // room for any int the compiler cannot rule out
    // Every field is padded with zeros to a fixed width, so comparing two of these texts compares
    // their times: 7 microseconds after 09:05:03 ends in "T09:05:03.000007Z". tm_year counts from
    // 1900 and tm_mon from 0.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
        utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<long long>(micros));
    return text;
}

std::optional<std::string> HistoryText(const Value& value)
{
    switch (value.Type()) {
    case ValueType::Null:
        return std::nullopt;
    case ValueType::Text:
        return value.AsText();
    case ValueType::Integer:
        return std::to_string(value.AsInteger());
    case ValueType::Float: {
        char text[32];
        // Without a precision to_chars writes the shortest digits that read back to the same
        // number, so 0.1 gives "0.1". It adds no terminator, hence the string is built up to the
        // returned end.
        const auto end = std::to_chars(text, text + sizeof text, value.AsFloat()).ptr;
        return std::string(text, end);
    }
    }
    return std::nullopt;
}

void ChangeHistory::RecordChange(std::string_view table, std::string_view recordKey, ChangeKind kind,
    std::span<const std::string_view> columns, std::span<const Value> before, std::span<const Value> after,
    const ChangeAuthor& author)
{
    // The three spans are read with one index below, so unequal lengths would read past the end of
    // the shorter one.
    if (before.size() != columns.size() || after.size() != columns.size())
        throw StorageError(StorageErrorKind::Usage, "a history change needs a before and after value per column");
    HistoryEntry entry;
    // Stamped once, before the loop, so that all entries of one change carry the same time.
    entry.ChangedAt = HistoryNow();
    entry.Table = table;
    entry.RecordKey = recordKey;
    entry.ProgramId = author.ProgramId;
    entry.Kind = kind;
    entry.UserId = author.UserId;
    entry.ServedBy = author.ServedBy;
    std::vector<HistoryEntry> entries;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // With before (1, 2, 3) and after (1, 5, 3) only the second column gets an entry. When
        // nothing differs the list stays empty and Add sends no statement.
        if (before[i] == after[i])
            continue;
        // The one entry is reused as a template: the fields that vary are all overwritten here
        // before it is copied into the list.
        entry.Column = columns[i];
        entry.OldValue = HistoryText(before[i]);
        entry.NewValue = HistoryText(after[i]);
        entries.push_back(entry);
    }
    Add(entries);
}

std::vector<HistoryEntry> ChangeHistory::Entries(const HistoryQuery& query)
{
    // Placeholders are positional, so a value is passed once for each place it is used: Table
    // three times, ProgramId twice. An empty Table or ProgramId makes its "? = ''" test true and
    // lifts that filter. Prune notes still have to pass the program and time filters.
    const Result result = m_connection.Query(kSelect,
        { query.RecordKey, query.Table, query.Table, query.Table, query.ProgramId, query.ProgramId, query.Since,
            query.Limit });
    std::vector<HistoryEntry> entries;
    entries.reserve(result.Rows.size());
    for (const Row& row : result.Rows)
        entries.push_back(FromRow(row));
    return entries;
}

std::int64_t ChangeHistory::PruneBefore(std::string_view before, const ChangeAuthor& author)
{
    // The delete and its note stand or fall together. Begin raises if a transaction is already
    // open, so the caller must not hold one on this connection.
    Transaction transaction(m_connection);
    const std::int64_t removed = m_connection.Execute(kPrune, { before });
    // RecordKey stays empty, since the note belongs to no company. It is added after the delete,
    // so even a bound in the future does not remove it.
    HistoryEntry note;
    note.ChangedAt = HistoryNow();
    note.Table = kHistoryTable;
    note.ProgramId = author.ProgramId;
    note.Kind = ChangeKind::Prune;
    note.Column = "CHANGED_AT";
    // The outcome goes into OldValue as text, such as "42 entries before 2026-01-01"; NewValue
    // stays null.
    note.OldValue = std::to_string(removed) + " entries before " + std::string(before);
    note.UserId = author.UserId;
    note.ServedBy = author.ServedBy;
    Add({&note, 1});
    // The note may still be held back by the driver. If it fails here, the commit raises and the
    // delete is undone as well.
    transaction.Commit();
    return removed;
}

void ChangeHistory::Add(std::span<const HistoryEntry> entries)
{
    // 35 entries go out as statements of 16, 16 and 3 rows; an empty span sends none. Outside a
    // transaction each statement runs at once and by itself, so a later failure leaves the earlier
    // batches in place.
    for (std::size_t first = 0; first < entries.size(); first += kRowsPerInsert) {
        const std::span<const HistoryEntry> rows = entries.subspan(first, std::min(kRowsPerInsert, entries.size() - first));
        Params params;
        params.reserve(rows.size() * 10);
        for (const HistoryEntry& entry : rows)
            AppendValues(params, entry);
        m_connection.ExecuteDeferred(InsertRows(rows.size()), std::move(params));
    }
}

} // namespace appsv::storage
