#pragma once

#include "appserver/server/SessionProvider.h"

namespace appsv {

// "pvdMain": the work-order parameter records of the session's company, with
// the fields, sizes and order of the record (the 7.x line's shorter record
// in a 7.x build). An applied row must keep the session's company and
// stamp the session's user, and the user must hold the modify right for the
// record by the single-record form's rule; a row whose original values
// (FLAG among them) no longer match is refused with 10259.
class ParamProvider : public SessionProvider {
public:
    ParamProvider(ContextHandle& context, const Session& session);

protected:
    std::vector<plat::Variant> ReadRows(storage::Connection& db) override;
    std::optional<plat::TReconcileInfo> ApplyRow(storage::Connection& db, const plat::TDeltaRow& row) override;
};

} // namespace appsv
