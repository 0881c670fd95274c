#pragma once

#include "data/OneRecCD.h"

namespace plat {
class TStringField;
}

namespace qvx {

// The data module of WOPI27: the work-order parameter record of the user's
// company (table WOPMB, "pvdMain" of AppSV08S.Class1).
class TdmWOPI27 : public TdmOneRec {
    PLAT_CLASS(TdmWOPI27)
public:
    explicit TdmWOPI27(plat::TComponent* owner);

    // WOPMB.rec.
    const plat::TRecordDeclaration* Declaration() const override;

    plat::TStringField& cdsMainMB001() const;
    plat::TStringField& cdsMainMB002() const;
#ifndef QVX_LINE7
    plat::TStringField& cdsMainMB011() const;
#endif
};

} // namespace qvx
