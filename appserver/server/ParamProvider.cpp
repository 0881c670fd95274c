/*
 * Carries records of a declared table between the database and a session, in both directions.
 * m_sent sets the order of the packet fields and of the values in each row, while a ParamRecord is
 * indexed by the declaration's full column list; RecordIndex translates between the two. Reading
 * goes through ToRow. Writing goes through FromRow, then CheckAudit, and only then reaches the
 * repository. A refused change comes back as reconcile information, while a read by a session of
 * another program raises an error.
 */
#include "appserver/server/ParamProvider.h"

#include "appserver/server/Session.h"
#include "appserver/server/VariantValues.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"

namespace appsv {

namespace {

using plat::TRecordColumn;
using storage::ParamRecord;
using storage::ParamRecordRepository;

// Keeps the order of the columns, so that field i describes value i of the rows ToRow makes. Every
// kind other than Text travels as ftFloat.
std::vector<plat::TPacketField> PacketFields(const std::vector<const TRecordColumn*>& columns)
{
    std::vector<plat::TPacketField> fields;
    for (const TRecordColumn* column : columns) {
        plat::TPacketField f;
        f.Name = column->Name;
        f.DataType = column->Kind == plat::TColumnKind::Text ? plat::ftString : plat::ftFloat;
        f.Size = column->Size;
        fields.push_back(std::move(f));
    }
    return fields;
}

// Null reads as empty text, so the audit checks treat null and "" as equal.
std::string Text(const ParamRecord& record, std::string_view field)
{
    const storage::Value& value = record.Get(field);
    return value.IsNull() ? std::string() : value.AsText();
}

#ifdef QVX_LINE7
// The stored row whose sent columns hold the values of `partial`, so that an
// update also matches and keeps the columns the 7.x record does not carry.
std::optional<ParamRecord> Stored(ParamRecordRepository& repository, const std::string& company,
                                  const ParamRecord& partial, const std::vector<const TRecordColumn*>& sent)
{
    for (const ParamRecord& stored : repository.ForCompany(company)) {
        bool same = true;
        for (const TRecordColumn* column : sent)
            same = same && stored.Get(column->Name) == partial.Get(column->Name);
        // The first match wins. Finding none means that the row was changed or deleted meanwhile,
        // which ApplyRow reports as such.
        if (same)
            return stored;
    }
    return std::nullopt;
}

// Works on its own copy of the stored record, so columns outside `sent` keep their stored values.
ParamRecord Overlay(ParamRecord stored, const ParamRecord& partial, const std::vector<const TRecordColumn*>& sent)
{
    for (const TRecordColumn* column : sent)
        stored.Set(column->Name, partial.Get(column->Name));
    return stored;
}
#endif

} // namespace

// Holds a reference to the declaration and pointers into its Columns. The declaration must outlive
// the provider, and its column list must not be altered meanwhile.
ParamProvider::ParamProvider(ContextHandle& context, const Session& session,
                             const plat::TRecordDeclaration& declaration)
    : SessionProvider(declaration.ProviderName, context, session, PacketFields(declaration.LineColumns()))
    , m_declaration(declaration)
    , m_sent(declaration.LineColumns())
{
}

bool ParamProvider::SessionOwnsTable() const
{
    return plat::SameText(m_session.ProgramId(), m_declaration.Program);
}

// The sent columns are the declaration's own, so a row's place in the record
// follows from the column itself, without a search by name per value.
std::size_t ParamProvider::RecordIndex(std::size_t sent) const
{
    // The distance between two pointers into the same array: if the second sent column is
    // Columns[3], RecordIndex(1) is 3. A pointer to a copied column would break this.
    return static_cast<std::size_t>(m_sent[sent] - m_declaration.Columns.data());
}

plat::Variant ParamProvider::ToRow(const ParamRecord& record) const
{
    plat::Variant row = plat::MakeList(static_cast<int>(m_sent.size()));
    for (std::size_t i = 0; i < m_sent.size(); ++i)
        row.At(static_cast<int>(i)) = ToVariant(record.Values()[RecordIndex(i)]);
    return row;
}

// The record a delta's value list describes; columns a 7.x record lacks stay null.
ParamRecord ParamProvider::FromRow(const plat::Variant& values) const
{
    ParamRecord record(m_declaration);
    // Values are taken by position, in the same order in which ToRow writes them.
    for (std::size_t i = 0; i < m_sent.size(); ++i)
        record.Values()[RecordIndex(i)] = ToStorage(values.At(static_cast<int>(i)), m_sent[i]->Kind, m_sent[i]->Name);
    return record;
}

std::vector<plat::Variant> ParamProvider::ReadRows(storage::Connection& db)
{
    if (!SessionOwnsTable())
        throw plat::EOleError(m_declaration.ProviderName + " refused: the table " + m_declaration.Table
                              + " belongs to another program than the session's");
    std::vector<plat::Variant> rows;
    // The company comes from the session, so the caller has no say in whose records are read.
    for (const ParamRecord& record : ParamRecordRepository(db, m_declaration).ForCompany(m_session.CompanyId()))
        rows.push_back(ToRow(record));
    return rows;
}

std::optional<plat::TReconcileInfo> ParamProvider::CheckAudit(const plat::TDeltaRow& row, const ParamRecord& original,
                                                              const ParamRecord& changed) const
{
    const bool inserted = row.Status == plat::usInserted;
    // A new row has no original, so its own values name the owner. For a change or a delete the
    // original values do, so that a new CREATOR sent along cannot influence the rights check
    // below.
    const ParamRecord& owner = inserted ? changed : original;
    if (!SessionOwnsTable())
        return Refuse(RowNoRight, "The table " + m_declaration.Table + " belongs to another program than the session's");
    if (Text(owner, "COMPANY") != m_session.CompanyId())
        return Refuse(RowAuditMismatch, "The record belongs to another company than the session's");
    if (row.Status == plat::usModified) {
        // Together with the company test above, this keeps a record from being moved to another
        // company.
        for (const char* kept : {"COMPANY", "CREATOR", "USR_GROUP", "CREATE_DATE"})
            if (Text(changed, kept) != Text(original, kept))
                return Refuse(RowAuditMismatch, std::string("The audit field ") + kept + " may not be changed");
        if (Text(changed, "MODIFIER") != m_session.UserId())
            return Refuse(RowAuditMismatch, "MODIFIER does not name the session's user");
    }
    if (inserted && (Text(changed, "CREATOR") != m_session.UserId() || Text(changed, "USR_GROUP") != m_session.UserGroup()))
        return Refuse(RowAuditMismatch, "CREATOR and USR_GROUP do not name the session's user and group");
    // Runs for inserts too, by which time CREATOR and USR_GROUP are known to be the session's own.
    if (!m_session.Rights().MayModify(Text(owner, "CREATOR"), Text(owner, "USR_GROUP"), m_session.UserId(),
                                      m_session.GroupList()))
        return Refuse(RowNoRight, "The user " + m_session.UserId() + " has no right to modify this record");
    return std::nullopt;
}

std::optional<plat::TReconcileInfo> ParamProvider::ApplyRow(storage::Connection& db, const plat::TDeltaRow& row,
                                                            storage::ChangedRow changedRow)
{
    ParamRecordRepository repository(db, m_declaration, Author());
    const bool inserted = row.Status == plat::usInserted;
    // OldValues is read only when the row is not an insert, and NewValues only when it is not a
    // delete. The side that has no values is filled with a fresh record, which CheckAudit does not
    // consult for that status.
    const ParamRecord original = inserted ? repository.NewRecord() : FromRow(*row.OldValues);
    const ParamRecord changed = row.Status == plat::usDeleted ? repository.NewRecord() : FromRow(*row.NewValues);
    // Must come before the first write, as the repository calls below follow without another look
    // at the rights.
    if (auto refused = CheckAudit(row, original, changed))
        return refused;

    if (inserted) {
        repository.Insert(changed);
        return std::nullopt;
    }
#ifdef QVX_LINE7
    const std::optional<ParamRecord> stored = Stored(repository, m_session.CompanyId(), original, m_sent);
    // Starts as RowChanged, so a stored row that was not found ends in the same refusal as one
    // that no longer matches.
    storage::ApplyOutcome outcome = storage::ApplyOutcome::RowChanged;
    if (stored)
        outcome = row.Status == plat::usDeleted
                      ? repository.Delete(*stored, changedRow)
                      : repository.Update(*stored, Overlay(*stored, changed, m_sent), changedRow);
#else
    // The original goes along with the change so that the repository can match it against the
    // stored row.
    const storage::ApplyOutcome outcome = row.Status == plat::usDeleted
                                              ? repository.Delete(original, changedRow)
                                              : repository.Update(original, changed, changedRow);
#endif
    // Every outcome other than Applied is reported to the client as a row changed since it was
    // read.
    if (outcome == storage::ApplyOutcome::Applied)
        return std::nullopt;
    return ChangedSinceRead(db);
}

plat::TReconcileInfo ParamProvider::ChangedSinceRead(storage::Connection& db) const
{
    // Read afresh, so the client receives the values as they are now.
    const auto now = ParamRecordRepository(db, m_declaration).ForCompany(m_session.CompanyId());
    // The current row is attached only when the company has exactly one record. With none there is
    // nothing to show, and with several it would be unclear which one is meant, so the variant
    // stays empty.
    return Refuse(RowChangedSinceRead, "The record was changed or deleted by another user since it was read",
                  now.size() == 1 ? ToRow(now.front()) : plat::Variant());
}

} // namespace appsv
