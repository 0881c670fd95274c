#pragma once

#include "forms/OneRecCF.h"

namespace qvx {

// 设置工单系统参数: the form on which the user switches the work-order
// subsystem's Y/N parameters of his company.
class TfrmWOPI27 : public TfrmOneRec {
    PLAT_CLASS(TfrmWOPI27)

    explicit TfrmWOPI27(plat::TComponent* owner);

    void AfterStart() override;
    void LoadClientSettings() override { TfrmOneRec::LoadClientSettings(); }
    bool StartProgram(const plat::Variant& params) override { return TfrmOneRec::StartProgram(params); }
    const plat::TClassInfo& DataModuleClass() const override;

    // Published handler.
    void FormCreate(plat::TObject* sender);
};

// Registers the program's form and data module classes and compiles their
// resources in; the second takes both out again.
void RegisterWOPI27Classes();
void UnRegisterWOPI27Classes();

} // namespace qvx
