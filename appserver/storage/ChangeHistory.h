#pragma once

#include "appserver/storage/Connection.h"
#include "appserver/storage/Value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace appsv::storage {

// Who makes a change: the user of the session, the program he runs and the
// process that serves it ("appsv08s@host pid 123").
struct ChangeAuthor {
    std::string UserId;
    std::string ProgramId;
    std::string ServedBy;
};

enum class ChangeKind : char { Insert = 'I', Update = 'U', Delete = 'D', Prune = 'P' };

// One changed column of one record. Null values (a column without a value,
// the old value of an insert, the new value of a delete) are nullopt.
struct HistoryEntry {
    std::int64_t Id = 0;
    std::string ChangedAt; // UTC, "YYYY-MM-DDTHH:MM:SS.ffffffZ"
    std::string Table;
    std::string RecordKey; // the company of the record
    std::string ProgramId;
    ChangeKind Kind = ChangeKind::Update;
    std::string Column;
    std::optional<std::string> OldValue;
    std::optional<std::string> NewValue;
    std::string UserId;
    std::string ServedBy;
};

struct HistoryQuery {
    std::string RecordKey; // the company
    std::string Table; // empty: every table
    std::string ProgramId; // empty: every program
    std::string Since; // a UTC time or date prefix ("2026-12-01"); empty: from the first
    std::int64_t Limit = 1000;
};

// The change history of the records the server writes. Entries are only
// added (one per changed column, in the caller's transaction, so that a
// failed entry fails the change) and read newest first; the database refuses
// to update them, and only PruneBefore removes old ones.
class ChangeHistory {
public:
    explicit ChangeHistory(Connection& connection)
        : m_connection(connection)
    {
    }

    // One entry per column whose value differs between `before` and `after`
    // (both in the order of `columns`; an insert passes an all-null before, a
    // delete an all-null after).
    void RecordChange(std::string_view table, std::string_view recordKey, ChangeKind kind,
        std::span<const std::string_view> columns, std::span<const Value> before, std::span<const Value> after,
        const ChangeAuthor& author);

    std::vector<HistoryEntry> Entries(const HistoryQuery& query);

    // Removes the entries older than `before` (a UTC time or date) and adds
    // one entry saying so; answers the number removed.
    std::int64_t PruneBefore(std::string_view before, const ChangeAuthor& author);

private:
    // In as few statements as the entries allow, in their order.
    void Add(std::span<const HistoryEntry> entries);
    static Sql InsertRows(std::size_t rows);

    Connection& m_connection;
};

// The server's clock now, as ChangedAt holds it.
std::string HistoryNow();
// A value as the history keeps it: text as stored, numbers in the shortest
// form that reads back exactly.
std::optional<std::string> HistoryText(const Value& value);

} // namespace appsv::storage
