#pragma once

#include "appserver/storage/ChangeHistory.h"
#include "appserver/storage/Connection.h"
#include "appserver/storage/Value.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace appsv::storage {

enum class FieldKind : unsigned char { Text, Float };

struct FieldDef {
    const char* Name;
    FieldKind Kind;
    int Size; // bytes for text, 0 for numbers
    bool InLine7; // the 7.x product line's record carries the field too
};

inline constexpr const char* kParamRecordTable = "WOPMB";

// The work-order parameter record (table WOPMB), fields in record order.
std::span<const FieldDef> ParamRecordFields();
// Index of a field by name (any case); raises StorageError (Usage) for an unknown name.
std::size_t ParamFieldIndex(std::string_view name);

// One parameter record: a value per field, in record order; a new record is all null.
class ParamRecord {
public:
    ParamRecord();

    const Value& Get(std::string_view field) const { return m_values[ParamFieldIndex(field)]; }
    void Set(std::string_view field, Value value) { m_values[ParamFieldIndex(field)] = std::move(value); }
    std::vector<Value>& Values() { return m_values; }
    const std::vector<Value>& Values() const { return m_values; }

    bool operator==(const ParamRecord& other) const = default;

private:
    std::vector<Value> m_values;
};

enum class ApplyOutcome : unsigned char {
    Applied,
    RowChanged, // no row holds the original values any more: changed or deleted since read
};

// Reads and writes the parameter records. Writes check every value's type
// and size first (StorageError Constraint naming the field). Update and
// Delete find the row by all its original values (FLAG among them); they run
// in the caller's open transaction, or in one of their own. Every write
// adds its change history in the same transaction, on behalf of the author
// given; without one, writes are refused.
class ParamRecordRepository {
public:
    explicit ParamRecordRepository(Connection& connection, std::optional<ChangeAuthor> author = std::nullopt)
        : m_connection(connection)
        , m_author(std::move(author))
    {
    }

    std::vector<ParamRecord> ForCompany(std::string_view companyId);
    void Insert(const ParamRecord& record);
    // More than one row holding the original values raises StorageError
    // (Usage) and changes nothing once the transaction is rolled back.
    ApplyOutcome Update(const ParamRecord& original, const ParamRecord& changed);
    ApplyOutcome Delete(const ParamRecord& original);

private:
    ApplyOutcome Apply(Sql sql, Params params, ChangeKind kind, const ParamRecord& before, const ParamRecord& after);

    Connection& m_connection;
    std::optional<ChangeAuthor> m_author;
};

} // namespace appsv::storage
