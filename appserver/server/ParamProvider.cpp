#include "appserver/server/ParamProvider.h"

#include "appserver/server/Session.h"
#include "appserver/server/VariantValues.h"
#include "appserver/storage/ParamRecord.h"

namespace appsv {

namespace {

using storage::FieldDef;
using storage::ParamRecord;

bool Sent(const FieldDef& field)
{
#ifdef QVX_LINE7
    return field.InLine7;
#else
    (void)field;
    return true;
#endif
}

std::vector<const FieldDef*> SentFields()
{
    std::vector<const FieldDef*> fields;
    for (const FieldDef& field : storage::ParamRecordFields())
        if (Sent(field))
            fields.push_back(&field);
    return fields;
}

std::vector<plat::TPacketField> PacketFields()
{
    std::vector<plat::TPacketField> fields;
    for (const FieldDef* field : SentFields()) {
        plat::TPacketField f;
        f.Name = field->Name;
        f.DataType = field->Kind == storage::FieldKind::Text ? plat::ftString : plat::ftFloat;
        f.Size = field->Size;
        fields.push_back(std::move(f));
    }
    return fields;
}

plat::Variant ToRow(const ParamRecord& record)
{
    const auto fields = SentFields();
    plat::Variant row = plat::MakeList(static_cast<int>(fields.size()));
    for (std::size_t i = 0; i < fields.size(); ++i)
        row.At(static_cast<int>(i)) = ToVariant(record.Get(fields[i]->Name));
    return row;
}

// The record a delta's value list describes; fields a 7.x record lacks stay null.
ParamRecord FromRow(const plat::Variant& values)
{
    const auto fields = SentFields();
    ParamRecord record;
    for (std::size_t i = 0; i < fields.size(); ++i)
        record.Set(fields[i]->Name, ToStorage(values.At(static_cast<int>(i)), fields[i]->Kind, fields[i]->Name));
    return record;
}

std::string Text(const ParamRecord& record, std::string_view field)
{
    const storage::Value& value = record.Get(field);
    return value.IsNull() ? std::string() : value.AsText();
}

#ifdef QVX_LINE7
// The stored row whose sent fields hold the values of `partial`, so that an
// update also matches and keeps the fields the 7.x record does not carry.
std::optional<ParamRecord> Stored(storage::ParamRecordRepository& repository, const std::string& company,
                                  const ParamRecord& partial)
{
    for (const ParamRecord& stored : repository.ForCompany(company)) {
        bool same = true;
        for (const FieldDef* field : SentFields())
            same = same && stored.Get(field->Name) == partial.Get(field->Name);
        if (same)
            return stored;
    }
    return std::nullopt;
}

ParamRecord Overlay(ParamRecord stored, const ParamRecord& partial)
{
    for (const FieldDef* field : SentFields())
        stored.Set(field->Name, partial.Get(field->Name));
    return stored;
}
#endif

} // namespace

ParamProvider::ParamProvider(ContextHandle& context, const Session& session)
    : SessionProvider("pvdMain", context, session, PacketFields())
{
}

std::vector<plat::Variant> ParamProvider::ReadRows(storage::Connection& db)
{
    std::vector<plat::Variant> rows;
    for (const ParamRecord& record : storage::ParamRecordRepository(db).ForCompany(m_session.CompanyId()))
        rows.push_back(ToRow(record));
    return rows;
}

std::optional<plat::TReconcileInfo> ParamProvider::ApplyRow(storage::Connection& db, const plat::TDeltaRow& row)
{
    storage::ParamRecordRepository repository(db, Author());
    const bool inserted = row.Status == plat::usInserted;
    const ParamRecord original = inserted ? ParamRecord() : FromRow(*row.OldValues);
    const ParamRecord changed = row.Status == plat::usDeleted ? ParamRecord() : FromRow(*row.NewValues);
    const ParamRecord& owner = inserted ? changed : original;

    const std::string& company = m_session.CompanyId();
    if (Text(owner, "COMPANY") != company)
        return Refuse(RowAuditMismatch, "The record belongs to another company than the session's");
    if (row.Status == plat::usModified) {
        for (const char* kept : {"COMPANY", "CREATOR", "USR_GROUP", "CREATE_DATE"})
            if (Text(changed, kept) != Text(original, kept))
                return Refuse(RowAuditMismatch, std::string("The audit field ") + kept + " may not be changed");
        if (Text(changed, "MODIFIER") != m_session.UserId())
            return Refuse(RowAuditMismatch, "MODIFIER does not name the session's user");
    }
    if (inserted && (Text(changed, "CREATOR") != m_session.UserId() || Text(changed, "USR_GROUP") != m_session.UserGroup()))
        return Refuse(RowAuditMismatch, "CREATOR and USR_GROUP do not name the session's user and group");
    if (!m_session.Rights().MayModify(Text(owner, "CREATOR"), Text(owner, "USR_GROUP"), m_session.UserId(),
                                      m_session.GroupList()))
        return Refuse(RowNoRight, "The user " + m_session.UserId() + " has no right to modify this record");

    if (inserted) {
        repository.Insert(changed);
        return std::nullopt;
    }
#ifdef QVX_LINE7
    const std::optional<ParamRecord> stored = Stored(repository, company, original);
    storage::ApplyOutcome outcome = storage::ApplyOutcome::RowChanged;
    if (stored)
        outcome = row.Status == plat::usDeleted ? repository.Delete(*stored)
                                                : repository.Update(*stored, Overlay(*stored, changed));
#else
    const storage::ApplyOutcome outcome
        = row.Status == plat::usDeleted ? repository.Delete(original) : repository.Update(original, changed);
#endif
    if (outcome == storage::ApplyOutcome::Applied)
        return std::nullopt;
    const auto now = repository.ForCompany(company);
    return Refuse(RowChangedSinceRead, "The record was changed or deleted by another user since it was read",
                  now.size() == 1 ? ToRow(now.front()) : plat::Variant());
}

} // namespace appsv
