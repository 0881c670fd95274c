#include "controls/BtChkBox.h"
#include "controls/ControlClasses.h"
#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "controls/FDbChkBox.h"
#include "controls/GSpdBtn.h"
#include "controls/OruCheckBox.h"
#include "controls/OruListView.h"
#include "controls/OruMaskEdit.h"
#include "controls/QvxEdit.h"
#include "controls/SelectPnl.h"
#include "data/Brokers.h"
#include "data/DataClasses.h"
#include "data/OneRecCD.h"
#include "forms/OneRecCF.h"
#include "forms/QVForm.h"
#include "forms/RadicalCF.h"
#include "language/CodeConverter.h"
#include "language/LanguageClasses.h"
#include "language/LanguageController.h"
#include "module/DLLMTCtrller.h"
#include "module/ProgramForm.h"
#include "platform/db/DbControlClasses.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/Component.h"
#include "platform/ui/FormResources.h"
#include "platform/ui/UiClasses.h"
#include "program/WOPI27CF.h"
#include "program/WOPI27CD.h"

namespace qvx {

namespace {

// The classes whose metadata lives in this library: a library loaded again
// brings new metadata, so these leave the process-wide registry on unload.
const plat::TClassInfo* const kModuleClasses[] = {
    &TBitCheckBox::StaticClass(), &TGSpeedButton::StaticClass(), &TF2Button::StaticClass(),
    &TExtPageControl::StaticClass(), &TSelectPanel::StaticClass(), &TOruCheckBox::StaticClass(),
    &TOruMaskEdit::StaticClass(), &TOruListView::StaticClass(), &TFDbCheckBox::StaticClass(),
#ifndef QVX_LINE7
    &TQvDBEdit::StaticClass(), &TQvBtnDBEdit::StaticClass(),
#endif
    &TLanguageController::StaticClass(), &TQvLangController::StaticClass(), &TCodeConverter::StaticClass(),
    &TBrokers::StaticClass(), &TdmRadical::StaticClass(), &TdmOneRec::StaticClass(), &TdmWOPI27::StaticClass(),
    &TQVForm::StaticClass(), &TfrmRadical::StaticClass(), &TfrmOneRec::StaticClass(), &TfrmWOPI27::StaticClass(),
};

// The library's main block: the units' initialisation in their order, once,
// when the library is loaded and before the host can call GetController.
// The program form registers itself here after the controller.
[[gnu::constructor]] void InitializeWOPI27C()
{
    RegisterDLLMTCtrller();
    frmRadicalClass = &CreateProgramForm<TfrmWOPI27>;
    plat::RegisterRttiClasses();
    plat::RegisterComponentClasses();
    plat::RegisterUiClasses();
    plat::RegisterDbControlClasses();
    RegisterDataClasses();
    RegisterDataSetFieldClasses();
    RegisterQvxControls();
    RegisterLanguageClasses();
    RegisterQVFormClasses();
    RegisterRadicalFormClasses();
    RegisterOneRecFormClasses();
    RegisterWOPI27Classes();
}

[[gnu::destructor]] void FinalizeWOPI27C()
{
    for (const plat::TClassInfo* info : kModuleClasses) {
        plat::UnregisterFormResource(info->ClassName());
        plat::UnRegisterClass(*info);
    }
    UnRegisterDataSetFieldClasses();
}

} // namespace

} // namespace qvx
