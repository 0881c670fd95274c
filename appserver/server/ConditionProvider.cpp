/*
 * Reads and changes a user's saved search conditions through a repository, translating between its
 * records and positional rows. ReadRows narrows the query to the session's user and program, while
 * ApplyRow checks each changed row against the same pair. An update or delete must also match a
 * stored condition in full before anything is written. Refusals are returned as reconcile
 * information, and an empty result means the row was applied.
 */
#include "appserver/server/ConditionProvider.h"

#include "appserver/server/Session.h"
#include "appserver/server/VariantValues.h"
#include "appserver/storage/ConditionRepository.h"

namespace appsv {

namespace {

using storage::SavedCondition;

// The order is a contract: FromRow and ToRow address the values by these positions, so a field
// added or moved here has to change in both.
std::vector<plat::TPacketField> PacketFields()
{
    return {
        {"NCONDITION", plat::ftString, 60, 0, {}},
        {"CREATOR", plat::ftString, 10, 0, {}},
        {"PROGRAMME", plat::ftString, 10, 0, {}},
        {"CONTENT", plat::ftMemo, 0, 0, {}},
    };
}

// Null becomes an empty text, so a null and an empty field count as equal when Same compares rows.
std::string TextAt(const plat::Variant& values, int i, const char* field)
{
    const storage::Value v = ToStorage(values.At(i), plat::TColumnKind::Text, field);
    return v.IsNull() ? std::string() : v.AsText();
}

SavedCondition FromRow(const plat::Variant& values)
{
    return {TextAt(values, 0, "NCONDITION"), TextAt(values, 1, "CREATOR"), TextAt(values, 2, "PROGRAMME"),
            TextAt(values, 3, "CONTENT")};
}

plat::Variant ToRow(const SavedCondition& c)
{
    return plat::Variant::ArrayOf({plat::Variant(c.NCondition), plat::Variant(c.Creator), plat::Variant(c.Programme),
                                   plat::Variant(c.Content)});
}

bool Same(const SavedCondition& a, const SavedCondition& b)
{
    return a.NCondition == b.NCondition && a.Creator == b.Creator && a.Programme == b.Programme
           && a.Content == b.Content;
}

} // namespace

ConditionProvider::ConditionProvider(ContextHandle& context, const Session& session)
    : SessionProvider("pvdConSave", context, session, PacketFields())
{
}

std::vector<plat::Variant> ConditionProvider::ReadRows(storage::Connection& db)
{
    std::vector<plat::Variant> rows;
    for (const SavedCondition& c : storage::ConditionRepository(db).For(m_session.UserId(), m_session.ProgramId()))
        rows.push_back(ToRow(c));
    return rows;
}

// A changed condition is found by reading it, and reported: whatever
// `changedRow` asks, the caller gets the refusal before it commits.
std::optional<plat::TReconcileInfo> ConditionProvider::ApplyRow(storage::Connection& db, const plat::TDeltaRow& row,
                                                                storage::ChangedRow)
{
    storage::ConditionRepository repository(db);
    const bool inserted = row.Status == plat::usInserted;
    const bool deleted = row.Status == plat::usDeleted;
    auto mine = [this](const SavedCondition& c) {
        return c.Creator == m_session.UserId() && c.Programme == m_session.ProgramId();
    };
    std::optional<SavedCondition> original;
    // An inserted row has no earlier version to check, so OldValues is not touched for it.
    if (!inserted) {
        original = FromRow(*row.OldValues);
        // Checked on the old values first, so a row naming another user is refused before that
        // user's conditions are read.
        if (!mine(*original))
            return Refuse(RowAuditMismatch, "The condition belongs to another user or program");
        bool found = false;
        // Compares all four fields, CONTENT included. If the row was read with content "A" and
        // someone has since stored "B", nothing matches and the change is refused; a condition
        // deleted meanwhile ends the same way.
        for (const SavedCondition& stored : repository.For(original->Creator, original->Programme))
            found = found || Same(stored, *original);
        if (!found)
            return ChangedSinceRead(db);
    }
    if (deleted) {
        repository.Remove(original->NCondition, original->Creator, original->Programme);
        return std::nullopt;
    }
    const SavedCondition changed = FromRow(*row.NewValues);
    // The old row being the user's own isn't enough: without this test an update could hand the
    // condition to another user or program.
    if (!mine(changed))
        return Refuse(RowAuditMismatch, "CREATOR and PROGRAMME must name the session's user and program");
    // NCONDITION is part of what Remove looks up, so a rename from "X" to "Y" removes "X" before
    // saving "Y"; otherwise both would remain. With the name unchanged, Save alone does the work.
    if (original && original->NCondition != changed.NCondition)
        repository.Remove(original->NCondition, original->Creator, original->Programme);
    repository.Save(changed);
    return std::nullopt;
}

plat::TReconcileInfo ConditionProvider::ChangedSinceRead(storage::Connection&) const
{
    return Refuse(RowChangedSinceRead, "The condition was changed or deleted by another user since it was read");
}

} // namespace appsv
