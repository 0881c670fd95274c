#pragma once

#include "appserver/storage/ChangeHistory.h"
#include "appserver/storage/Connection.h"
#include "appserver/storage/DeclaredStatements.h"
#include "appserver/storage/Value.h"
#include "platform/db/RecordDeclaration.h"

#include <optional>
#include <string_view>
#include <vector>

namespace appsv::storage {

// One record of a declared single-record table: a value per column, in
// declaration order; a new record is all null. The declaration outlives it.
class ParamRecord {
public:
    explicit ParamRecord(const plat::TRecordDeclaration& declaration);

    const plat::TRecordDeclaration& Declaration() const { return *m_declaration; }
    // A column by name (any case); raises StorageError (Usage) for a column the table lacks.
    const Value& Get(std::string_view column) const { return m_values[IndexOf(column)]; }
    void Set(std::string_view column, Value value) { m_values[IndexOf(column)] = std::move(value); }
    std::vector<Value>& Values() { return m_values; }
    const std::vector<Value>& Values() const { return m_values; }

    bool operator==(const ParamRecord& other) const
    {
        return m_declaration == other.m_declaration && m_values == other.m_values;
    }

private:
    std::size_t IndexOf(std::string_view column) const;

    const plat::TRecordDeclaration* m_declaration;
    std::vector<Value> m_values;
};

enum class ApplyOutcome : unsigned char {
    Applied,
    RowChanged, // no row holds the original values any more: changed or deleted since read
};

// What a row that no longer holds the original values does to an Update or Delete.
enum class ChangedRow : unsigned char {
    Reported, // answered as ApplyOutcome::RowChanged, the transaction left as it was
    // Fails the transaction, with StorageError (RowCount, kRowChangedCode) at
    // the latest at its commit, so that a driver may send the statement, its
    // history and the commit together (Connection::ExpectOneRow); twin rows
    // fail it with kSeveralRowsCode. The answer is then Applied.
    FailsTransaction,
};

// The engine code of a row ChangedRow::FailsTransaction found changed.
inline constexpr std::string_view kRowChangedCode = "QV001";

// Reads and writes the records of one declared table. Writes check every
// value's type and size first (StorageError Constraint naming the column).
// Update and Delete find the row by all its original values (FLAG among
// them); they run in the caller's open transaction, or in one of their own.
// Every write adds its change history in the same transaction, on behalf of
// the author given; without one, writes are refused.
class ParamRecordRepository {
public:
    ParamRecordRepository(Connection& connection, const plat::TRecordDeclaration& declaration,
                          std::optional<ChangeAuthor> author = std::nullopt);

    ParamRecord NewRecord() const { return ParamRecord(m_declaration); }

    std::vector<ParamRecord> ForCompany(std::string_view companyId);
    void Insert(const ParamRecord& record);
    // More than one row holding the original values raises StorageError
    // (Usage) and changes nothing once the transaction is rolled back; so
    // does a changed key (COMPANY).
    ApplyOutcome Update(const ParamRecord& original, const ParamRecord& changed,
        ChangedRow changedRow = ChangedRow::Reported);
    ApplyOutcome Delete(const ParamRecord& original, ChangedRow changedRow = ChangedRow::Reported);

private:
    // `before` and `after` as Checked made them, for the history.
    ApplyOutcome Apply(Sql sql, Params params, ChangeKind kind, const ParamRecord& key, const Params& before,
        const Params& after, ChangedRow changedRow = ChangedRow::Reported);

    Connection& m_connection;
    const plat::TRecordDeclaration& m_declaration;
    // A declared table's statements are made once; any other declaration's here.
    std::optional<DeclaredStatements> m_ownStatements;
    const DeclaredStatements& m_statements;
    std::optional<ChangeAuthor> m_author;
};

} // namespace appsv::storage
