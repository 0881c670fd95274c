#pragma once

#include "data/OneRecCD.h"

namespace qvx {

// The data module of PURI05: the purchasing parameter record of the user's
// company (table PURMB, "pvdPURMB" of AppSV08S.Class1).
class TdmPURI05 : public TdmOneRec {
    PLAT_CLASS(TdmPURI05)
public:
    explicit TdmPURI05(plat::TComponent* owner);

    // PURMB.rec.
    const plat::TRecordDeclaration* Declaration() const override;
};

} // namespace qvx
