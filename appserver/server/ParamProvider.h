#pragma once

#include "appserver/server/SessionProvider.h"
#include "appserver/storage/ParamRecord.h"
#include "platform/db/RecordDeclaration.h"

namespace appsv {

// A declared single-record table under its provider name: the records of
// the session's company, with the columns, sizes and order of the
// declaration (the 7.x line's shorter record in a 7.x build). Only a
// session of the table's program reaches it. An applied row must keep the
// session's company and stamp the session's user, and the user must hold
// the modify right for the record by the single-record form's rule; a row
// whose original values (FLAG among them) no longer match is refused with 10259.
class ParamProvider : public SessionProvider {
public:
    ParamProvider(ContextHandle& context, const Session& session, const plat::TRecordDeclaration& declaration);

protected:
    std::vector<plat::Variant> ReadRows(storage::Connection& db) override;
    std::optional<plat::TReconcileInfo> ApplyRow(storage::Connection& db, const plat::TDeltaRow& row,
                                                 storage::ChangedRow changedRow) override;
    plat::TReconcileInfo ChangedSinceRead(storage::Connection& db) const override;

private:
    bool SessionOwnsTable() const;
    std::size_t RecordIndex(std::size_t sent) const;
    plat::Variant ToRow(const storage::ParamRecord& record) const;
    storage::ParamRecord FromRow(const plat::Variant& values) const;
    std::optional<plat::TReconcileInfo> CheckAudit(const plat::TDeltaRow& row, const storage::ParamRecord& original,
                                                   const storage::ParamRecord& changed) const;

    const plat::TRecordDeclaration& m_declaration;
    const std::vector<const plat::TRecordColumn*> m_sent;
};

} // namespace appsv
