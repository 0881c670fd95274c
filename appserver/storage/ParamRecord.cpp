/*
 * Checks records against their table declaration and turns them into SQL parameters, and rows back
 * into records. Reads go straight from query to records. Insert, Update and Delete each normalise
 * their values through Checked and then meet in Apply, which runs the statement, writes the
 * history entry and commits if it opened the transaction. Throughout, a value is tied to its
 * column by index alone, so declaration, record, parameters and row must share one order.
 */
#include "appserver/storage/ParamRecord.h"

#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/StorageError.h"

#include <optional>

namespace appsv::storage {

namespace {

// The record's values as they go to the database: types and sizes checked,
// whole numbers in number fields written as floats.
Params Checked(const ParamRecord& record)
{
    const std::vector<plat::TRecordColumn>& columns = record.Declaration().Columns;
    Params params;
    params.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const plat::TRecordColumn& field = columns[i];
        const Value& value = record.Values()[i];
        // Null passes for either kind of column and skips the type and size checks, so a required
        // value is not enforced here.
        if (value.IsNull()) {
            params.push_back(value);
            continue;
        }
        if (field.Kind == plat::TColumnKind::Float) {
            if (value.Type() != ValueType::Float && value.Type() != ValueType::Integer)
                throw StorageError(StorageErrorKind::Constraint,
                    "field " + field.Name + " takes a number, not " + value.Describe());
            // An integer 5 leaves as 5.0, so values from the caller and values read back compare
            // alike in Update and in the history.
            params.emplace_back(value.AsFloat());
            continue;
        }
        if (value.Type() != ValueType::Text)
            throw StorageError(StorageErrorKind::Constraint,
                "field " + field.Name + " takes text, not " + value.Describe());
        // The limit counts bytes, not characters: a two-byte character uses up two of field.Size.
        if (value.AsText().size() > static_cast<std::size_t>(field.Size))
            throw StorageError(StorageErrorKind::Constraint, "field " + field.Name + " holds "
                    + std::to_string(value.AsText().size()) + " bytes, at most " + std::to_string(field.Size) + " fit");
        params.push_back(value);
    }
    return params;
}

std::string CompanyOf(const ParamRecord& record)
{
    const Value& company = record.Get("COMPANY");
    return company.IsNull() ? std::string() : company.AsText();
}

// The views point into the declaration's own strings and are valid only while it lives.
std::vector<std::string_view> DeclaredColumnNames(const plat::TRecordDeclaration& declaration)
{
    std::vector<std::string_view> names;
    for (const plat::TRecordColumn& column : declaration.Columns)
        names.push_back(column.Name);
    return names;
}

} // namespace

ParamRecord::ParamRecord(const plat::TRecordDeclaration& declaration)
    : m_declaration(&declaration)
    , m_values(declaration.Columns.size())
{
}

std::size_t ParamRecord::IndexOf(std::string_view column) const
{
    const int index = m_declaration->IndexOf(column);
    if (index < 0)
        throw StorageError(StorageErrorKind::Usage,
            "the table " + m_declaration->Table + " has no column " + std::string(column));
    return static_cast<std::size_t>(index);
}

// m_statements may refer to m_ownStatements, so the latter has to stay declared first in the
// class: members are initialised in declaration order, whatever the order written here.
ParamRecordRepository::ParamRecordRepository(Connection& connection, const plat::TRecordDeclaration& declaration,
                                             std::optional<ChangeAuthor> author)
    : m_connection(connection)
    , m_declaration(declaration)
    , m_ownStatements(DeclaredTableStatements(declaration) ? std::nullopt : std::optional<DeclaredStatements>(declaration))
    , m_statements(m_ownStatements ? *m_ownStatements : *DeclaredTableStatements(declaration))
    , m_author(std::move(author))
{
}

std::vector<ParamRecord> ParamRecordRepository::ForCompany(std::string_view companyId)
{
    // Row cells are read by position below, so the select has to return the columns in declaration
    // order.
    Result result = m_connection.Query(m_statements.Select(), { companyId });
    const std::vector<plat::TRecordColumn>& columns = m_declaration.Columns;
    std::vector<ParamRecord> records;
    records.reserve(result.Rows.size());
    for (const Row& row : result.Rows) {
        ParamRecord record(m_declaration);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const Value& value = row.At(i);
            // SQLite hands back a whole REAL as it was stored; make numbers floats on both backends.
            record.Values()[i] = (value.IsNull() || columns[i].Kind == plat::TColumnKind::Text) ? value : Value(value.AsFloat());
        }
        records.push_back(std::move(record));
    }
    return records;
}

void ParamRecordRepository::Insert(const ParamRecord& record)
{
    // The same checked values serve as parameters and as the history's after side; the before side
    // is an all-null record.
    const Params values = Checked(record);
    Apply(m_statements.Insert(), values, ChangeKind::Insert, record, Checked(NewRecord()), values);
}

ApplyOutcome ParamRecordRepository::Update(const ParamRecord& original, const ParamRecord& changed,
    ChangedRow changedRow)
{
    constexpr std::string_view key = plat::TRecordDeclaration::kKeyColumn;
    if (changed.Get(key) != original.Get(key))
        throw StorageError(StorageErrorKind::Usage, "an update of " + m_declaration.Table + " keeps the record's "
                + std::string(key));
    const Params before = Checked(original);
    const Params after = Checked(changed);
    // With values (A, 5, null) changed to (A, 7, null) and a number in the middle, set is (no,
    // yes, no) and nullOriginals is (no, no, yes). The parameters are then 7.0, A, 5.0: new values
    // first, then the originals to match.
    std::vector<bool> set(after.size());
    std::vector<bool> nullOriginals(before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        set[i] = after[i] != before[i];
        nullOriginals[i] = before[i].IsNull();
    }
    const Sql sql = m_statements.UpdateOf(set, nullOriginals);
    Params params;
    params.reserve(after.size() + before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        if (set[i])
            params.push_back(after[i]);
    // A null original adds no parameter, so this loop must skip exactly the columns flagged in the
    // nullOriginals given to UpdateOf, or later values would bind to the wrong places.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!nullOriginals[i])
            params.push_back(before[i]);
    return Apply(sql, std::move(params), ChangeKind::Update, original, before, after, changedRow);
}

ApplyOutcome ParamRecordRepository::Delete(const ParamRecord& original, ChangedRow changedRow)
{
    // Unlike Update, this passes every original value, nulls included, since the delete statement
    // is not built per record.
    const Params values = Checked(original);
    return Apply(m_statements.Delete(), values, ChangeKind::Delete, original, values, Checked(NewRecord()), changedRow);
}

ApplyOutcome ParamRecordRepository::Apply(Sql sql, Params params, ChangeKind kind, const ParamRecord& key,
    const Params& before, const Params& after, ChangedRow changedRow)
{
    // Refused before any SQL is run, so a missing author leaves the database untouched.
    if (!m_author)
        throw StorageError(StorageErrorKind::Usage, "a record of " + m_declaration.Table
                + " is changed only on behalf of a user");
    // Stays empty inside a caller's transaction; committing is then left to the caller.
    std::optional<Transaction> own;
    if (!m_connection.InTransaction())
        own.emplace(m_connection);
    // Stays 1 under FailsTransaction, where the row count is not known here: the history is
    // written and Applied returned, even if the transaction fails later.
    std::int64_t affected = 1;
    if (changedRow == ChangedRow::FailsTransaction)
        m_connection.ExpectOneRow(sql, std::move(params), kRowChangedCode);
    else
        affected = m_connection.Execute(sql, params);
    // The statement has already run by now, so undoing it depends on the rollback; a caller with
    // its own open transaction must not commit after this error.
    if (affected > 1)
        throw StorageError(StorageErrorKind::Usage,
            std::to_string(affected) + " records of " + m_declaration.Table + " hold the same original values; nothing is changed");
    // With 0 rows affected nothing was written, so no history is added and the answer is
    // RowChanged.
    if (affected == 1) {
        const std::vector<std::string_view> names = DeclaredColumnNames(m_declaration);
        // The values as stored, so that a whole number and its float are no change.
        ChangeHistory(m_connection).RecordChange(m_declaration.Table, CompanyOf(key), kind, names, before, after, *m_author);
    }
    if (own)
        own->Commit();
    return affected == 1 ? ApplyOutcome::Applied : ApplyOutcome::RowChanged;
}

} // namespace appsv::storage
