/*
 * Gathers the class records of the controls into one table and passes it to the class registry.
 * Filling the table calls each StaticClass, which builds that record if nothing has asked for it
 * before.
 */
#include "controls/ControlClasses.h"

#include "controls/BtChkBox.h"
#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "controls/FDbChkBox.h"
#include "controls/GSpdBtn.h"
#include "controls/OruCheckBox.h"
#include "controls/OruListView.h"
#include "controls/OruMaskEdit.h"
#include "controls/QvxEdit.h"
#include "controls/SelectPnl.h"

namespace qvx {

plat::TClassList QvxControlClasses()
{
    // Static, so the array outlives the call and is filled once. Defining QVX_LINE7 leaves the
    // last two classes out.
    static const plat::TClassInfo* const classes[] = {
        &TBitCheckBox::StaticClass(),
        &TGSpeedButton::StaticClass(),
        &TF2Button::StaticClass(),
        &TExtPageControl::StaticClass(),
        &TSelectPanel::StaticClass(),
        &TOruCheckBox::StaticClass(),
        &TOruMaskEdit::StaticClass(),
        &TOruListView::StaticClass(),
        &TFDbCheckBox::StaticClass(),
#ifndef QVX_LINE7
        &TQvDBEdit::StaticClass(),
        &TQvBtnDBEdit::StaticClass(),
#endif
    };
    return classes;
}

void RegisterQvxControls()
{
    plat::RegisterClassList(QvxControlClasses());
}

} // namespace qvx
