#pragma once

#include "forms/OneRecCF.h"

namespace qvx {

// 设置采购系统参数: the form on which the user switches the purchasing
// subsystem's Y/N parameters of his company.
class TfrmPURI05 : public TfrmOneRec {
    PLAT_CLASS(TfrmPURI05)

    explicit TfrmPURI05(plat::TComponent* owner);

    const plat::TClassInfo& DataModuleClass() const override;

    // Published handler.
    void FormCreate(plat::TObject* sender);
};

// Registers the program's form and data module classes and compiles their
// resources in; the second takes both out again.
void RegisterPURI05Classes();
void UnRegisterPURI05Classes();

} // namespace qvx
