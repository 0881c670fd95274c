#pragma once

#include "appserver/server/SessionProvider.h"

namespace appsv {

// "pvdConSave": the saved conditions of the session's user for the
// session's program (NCONDITION, CREATOR, PROGRAMME, CONTENT). A user
// changes only conditions of his own for this program.
class ConditionProvider : public SessionProvider {
public:
    ConditionProvider(ContextHandle& context, const Session& session);

protected:
    std::vector<plat::Variant> ReadRows(storage::Connection& db) override;
    std::optional<plat::TReconcileInfo> ApplyRow(storage::Connection& db, const plat::TDeltaRow& row,
                                                 storage::ChangedRow changedRow) override;
    plat::TReconcileInfo ChangedSinceRead(storage::Connection& db) const override;
};

} // namespace appsv
