/*
 * Fills and empties the process-wide class registry for this module. Registration runs from the
 * platform's classes up to the program's own form and data module, each group through its own
 * function. Removal is narrower: it covers the classes whose metadata this library holds and
 * leaves the platform's groups in place.
 */
#include "program/ModuleClasses.h"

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
#include "platform/db/DbControlClasses.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/Component.h"
#include "platform/ui/FormResources.h"
#include "platform/ui/UiClasses.h"
#include "program/WOPI27CD.h"
#include "program/WOPI27CF.h"

namespace qvx {

void RegisterModuleClasses()
{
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
    // TfrmWOPI27 derives from TfrmOneRec, so the base's group goes ahead of the program's.
    RegisterOneRecFormClasses();
    RegisterWOPI27Classes();
}

void UnRegisterModuleClasses()
{
    // The classes whose metadata lives in this library: a library loaded again
    // brings new metadata, so these leave the process-wide registry on unload.
    static const plat::TClassInfo* const moduleClasses[] = {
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
    // Each class in the list goes through both steps, whether or not it is a form. The name comes
    // from the metadata, so this has to run while the library is still loaded.
    for (const plat::TClassInfo* info : moduleClasses) {
        plat::UnregisterFormResource(info->ClassName());
        plat::UnRegisterClass(*info);
    }
    // The dataset field classes are not in the list above; they have their own counterpart to
    // RegisterDataSetFieldClasses().
    UnRegisterDataSetFieldClasses();
}

} // namespace qvx
