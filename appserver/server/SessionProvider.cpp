/*
 * Serves a table's rows to a client in pages and writes its changes back, leaving the reading and
 * the writing of a single row to ReadRows and ApplyRow. GetRecords checks the user, reads the rows
 * and cuts out the page asked for. ApplyUpdates checks the delta's fields and then takes one of
 * two paths: ApplyAlone for a single row that must succeed, ApplyEach for the rest. Both go
 * through TryApplyRow, which turns bad values into refusals, and both check within the transaction
 * that the user is still active.
 */
#include "appserver/server/SessionProvider.h"

#include "appserver/server/ServerContext.h"
#include "appserver/server/Session.h"
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/StorageError.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"

#include <algorithm>

namespace appsv {

namespace {

// Order counts as well as name and type, since delta rows are decoded by position.
bool SameFields(const std::vector<plat::TPacketField>& a, const std::vector<plat::TPacketField>& b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
                  return plat::SameText(x.Name, y.Name) && x.DataType == y.DataType;
              });
}

} // namespace

// The delta check captures `this` and compares with m_fields, so a provider must stay where it was
// built: a copy or a move would leave the check pointing at the old object.
SessionProvider::SessionProvider(std::string name, ContextHandle& context, const Session& session,
                                 std::vector<plat::TPacketField> fields)
    : m_session(session)
    , m_name(std::move(name))
    , m_context(context)
    , m_fields(std::move(fields))
    , m_deltas([this](const std::vector<plat::TPacketField>& sent) { return SameFields(sent, m_fields); })
{
}

SessionProvider::~SessionProvider() = default;

// `ownerData` carries the position of the next page between calls; the server keeps none. With 25
// rows and a count of 10 the calls return 10, 10 and 5 rows and leave 10, 20 and 25 in it. A
// negative count returns the rest.
plat::Variant SessionProvider::GetRecords(int count, int& recsOut, int options, const std::string&, plat::Variant&,
                                          plat::Variant& ownerData)
{
    std::vector<plat::Variant> all;
    {
        auto db = m_context.Get().Database();
        m_session.RequireActiveUser(*db);
        // The rows are read afresh for each page, so changes made between two calls can shift what
        // a position means.
        all = ReadRows(*db);
    }
    const int total = static_cast<int>(all.size());
    int first = (options & plat::grReset) || ownerData.IsClear() ? 0 : ownerData.AsInt();
    // The table may have shrunk since the last page; a position past its end then gives an empty
    // page instead of a negative size.
    first = std::clamp(first, 0, total);
    const int last = count < 0 ? total : std::min(total, first + count);
    plat::Variant rows = plat::MakeList(last - first);
    for (int r = first; r < last; ++r)
        rows.At(r - first) = std::move(all[static_cast<std::size_t>(r)]);
    recsOut = last - first;
    ownerData = last;
    return plat::MakeDataPacket(m_fields, std::move(rows));
}

plat::Variant SessionProvider::ApplyUpdates(const plat::Variant& delta, int maxErrors, int& errorCount, plat::Variant&)
{
    const plat::Variant* sent = m_deltas.Rows(delta);
    if (!sent)
        throw plat::EDatabaseError(m_name + ": the delta's fields are not those of the provider");
    const plat::Variant& rows = *sent;

    auto db = m_context.Get().Database();
    // If one refusal already prevents the commit, a single row either goes in or nothing does, and
    // ApplyAlone can save the reading back. When `maxErrors` would let that refusal pass,
    // ApplyEach handles the row like any other.
    const std::vector<plat::TReconcileInfo> errors = plat::ListCount(rows) == 1 && !plat::ApplyCommitted(maxErrors, 1)
                                                         ? ApplyAlone(*db, rows.At(0))
                                                         : ApplyEach(*db, rows, maxErrors);
    errorCount = static_cast<int>(errors.size());
    // Only the first refusal is logged; the client gets the whole list.
    if (errorCount > 0)
        m_context.Get().Log(m_name + ": " + std::to_string(errorCount) + " row(s) refused for user '"
                       + LogText(m_session.UserId()) + "', first: code " + std::to_string(errors.front().ErrorCode)
                       + " " + errors.front().Message);
    return plat::EncodeReconcileList(errors);
}

std::vector<plat::TReconcileInfo> SessionProvider::ApplyEach(storage::Connection& db, const plat::Variant& rows,
                                                             int maxErrors)
{
    // The user is checked in the apply's own transaction: its query travels
    // with the transaction's first statements, and its answer is read before
    // anything is committed or answered.
    storage::Transaction transaction(db);
    storage::DeferredQuery activeUser = m_session.AskActiveUser(db);
    std::vector<plat::TReconcileInfo> errors;
    const int count = plat::ListCount(rows);
    for (int i = 0; i < count; ++i) {
        const plat::TDeltaRow row = plat::DecodeDeltaRow(rows.At(i), static_cast<int>(m_fields.size()));
        // Unmodified rows are neither written nor counted as errors.
        if (row.Status == plat::usUnmodified)
            continue;
        // A row changed by someone else comes back as a refusal here, so that the loop can go on
        // to the next row.
        std::optional<plat::TReconcileInfo> refusal = TryApplyRow(db, row, storage::ChangedRow::Reported);
        if (!refusal)
            continue;
        refusal->RowId = row.RowId;
        errors.push_back(std::move(*refusal));
        // Once the errors rule out a commit, further rows would be written only to be undone.
        if (!plat::ApplyCommitted(maxErrors, static_cast<int>(errors.size())))
            break;
    }
    // This must stay before the commit: it raises for a user who has been disabled or deleted, and
    // the transaction then ends uncommitted.
    m_session.RequireActiveUser(activeUser);
    if (plat::ApplyCommitted(maxErrors, static_cast<int>(errors.size())))
        transaction.Commit();
    return errors;
}

// Nothing is read back before the commit: the user's check and the row's
// statement fail the transaction where the other path reads their answers,
// and the failure says which. Every outcome is the other path's: the user's
// check decides first, a refused row is rolled back and answered.
std::vector<plat::TReconcileInfo> SessionProvider::ApplyAlone(storage::Connection& db, const plat::Variant& packedRow)
{
    const plat::TDeltaRow row = plat::DecodeDeltaRow(packedRow, static_cast<int>(m_fields.size()));
    std::optional<plat::TReconcileInfo> refusal;
    bool userChecked = false;
    try {
        // Declared inside the try block, so it has ended before a handler runs and the connection
        // can be queried again there.
        storage::Transaction transaction(db);
        storage::AccountRepository(db).RequireActive(m_session.UserId());
        if (row.Status != plat::usUnmodified)
            refusal = TryApplyRow(db, row, storage::ChangedRow::FailsTransaction);
        if (!refusal)
            transaction.Commit();
        // True only after the commit went through. A refusal returned without an engine error says
        // nothing yet about the user.
        userChecked = !refusal;
    } catch (const storage::StorageError& e) {
        if (e.EngineCode() == storage::kInactiveUserCode) {
            m_session.RequireActiveUser(db); // for the reason: disabled or deleted
            // Reached if the user is active again by the time of the second look; the first
            // failure still stands.
            throw;
        }
        // The row no longer matched what the client had read, so the refusal is built by a new
        // look at the database.
        if (e.EngineCode() == storage::kRowChangedCode)
            refusal = ChangedSinceRead(db);
        else if (e.Kind() == storage::StorageErrorKind::Constraint)
            refusal = Refuse(RowValueRefused, e.what());
        else
            throw;
        userChecked = true; // its check ran before the failed statement
    }
    if (!refusal)
        return {};
    // A value that could not be converted, for example, is refused before the user's check was
    // answered. Asking now keeps the rule that an ended session raises rather than getting a
    // refusal.
    if (!userChecked)
        m_session.RequireActiveUser(db);
    refusal->RowId = row.RowId;
    return {std::move(*refusal)};
}

// Conversion errors and constraint violations are the row's own fault and become refusals. Other
// storage errors pass through, since they concern the whole apply and not one row.
std::optional<plat::TReconcileInfo> SessionProvider::TryApplyRow(storage::Connection& db, const plat::TDeltaRow& row,
                                                                 storage::ChangedRow changedRow)
{
    try {
        return ApplyRow(db, row, changedRow);
    } catch (const plat::EConvertError& e) {
        return Refuse(RowValueRefused, e.what());
    } catch (const storage::StorageError& e) {
        // A refusal the engine raised dooms the transaction; Commit then raises.
        if (e.Kind() != storage::StorageErrorKind::Constraint)
            throw;
        return Refuse(RowValueRefused, e.what());
    }
}

plat::Variant SessionProvider::DataRequest(const plat::Variant&)
{
    return {};
}

// Names the user, the program and the serving process to which a change is attributed.
storage::ChangeAuthor SessionProvider::Author() const
{
    return { m_session.UserId(), m_session.ProgramId(), m_context.Get().ServedBy() };
}

// The row number is left out here; ApplyEach and ApplyAlone fill it in, as they know which row was
// sent.
plat::TReconcileInfo SessionProvider::Refuse(int code, std::string message, plat::Variant current)
{
    plat::TReconcileInfo info;
    info.ErrorCode = code;
    info.Message = std::move(message);
    info.CurValues = std::move(current);
    return info;
}

} // namespace appsv
