/*
 * Turns a provider's stored changes into a list of rows for the client. The provider name selects
 * a declared table, the session must belong to that table's program and its user must still be
 * active, and only then is the history queried.
 */
#include "appserver/server/RecordHistory.h"

#include "appserver/server/ServerContext.h"
#include "appserver/server/Session.h"
#include "appserver/storage/ChangeHistory.h"
#include "appserver/storage/DeclaredTables.h"
#include "platform/core/Exception.h"
#include "platform/db/DataPacket.h"
#include "platform/core/StrUtils.h"

namespace appsv {

namespace {

// The window shows a screenful; older entries are for `pivotra history`.
constexpr std::int64_t kMostEntries = 500;

// Null keeps a value that was missing apart from one that was empty text.
plat::Variant Optional(const std::optional<std::string>& text)
{
    return text ? plat::Variant(*text) : plat::Variant::Null();
}

} // namespace

plat::Variant RecordHistory(storage::Connection& db, const Session& session, const std::string& providerName)
{
    const plat::TRecordDeclaration* table = storage::FindDeclaredTableByProvider(providerName);
    if (!table)
        throw plat::EOleError("History: the provider '" + LogText(providerName) + "' keeps no history");
    // The login proved the right to run one program, so only histories of that program's tables
    // are opened to it.
    if (!plat::SameText(session.ProgramId(), table->Program))
        throw plat::EOleError("History: the table " + table->Table + " belongs to another program than the session's");
    session.RequireActiveUser(db);
    storage::HistoryQuery query;
    query.RecordKey = session.CompanyId();
    query.Table = table->Table;
    query.Limit = kMostEntries;
    const auto entries = storage::ChangeHistory(db).Entries(query);
    // Sized beforehand, so each row keeps the position its entry has in the query's answer.
    plat::Variant rows = plat::MakeList(static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const storage::HistoryEntry& e = entries[i];
        plat::Variant row = plat::MakeList(6);
        row.At(0) = e.ChangedAt;
        row.At(1) = e.UserId;
        row.At(2) = e.Column;
        row.At(3) = Optional(e.OldValue);
        row.At(4) = Optional(e.NewValue);
        // The kind's value is itself the letter, sent as one-character text.
        row.At(5) = std::string(1, static_cast<char>(e.Kind));
        rows.At(static_cast<int>(i)) = std::move(row);
    }
    return rows;
}

} // namespace appsv
