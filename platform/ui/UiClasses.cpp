/*
 * Gathers the class descriptors of the user interface classes and passes them to the class
 * registry in one call. Each entry is the address of what a class's StaticClass() returns, so
 * calling the function builds descriptors where needed but creates no control, window or font. The
 * function keeps no state of its own and must run before anything looks these classes up by name.
 */
#include "platform/ui/UiClasses.h"

#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StringAlignGrid.h"
#include "platform/ui/TabSet.h"
#include "platform/ui/TreeView.h"

namespace plat {

void RegisterUiClasses()
{
    // A class left out here is not registered by this call, so a new one needs its header above
    // and an entry in this list. Collections and their items count as classes of their own:
    // TListColumns and TListColumn stand beside TListView. TWinControl's descriptor is a
    // function-local static, so its address is the same on each call.
    RegisterClasses({
        &TControl::StaticClass(),
        &TWinControl::StaticClass(),
        &TCustomControl::StaticClass(),
        &TGraphicControl::StaticClass(),
        &TFont::StaticClass(),
        &TBitmap::StaticClass(),
        &TPicture::StaticClass(),
        &TCustomForm::StaticClass(),
        &TForm::StaticClass(),
        &TLabel::StaticClass(),
        &TCustomEdit::StaticClass(),
        &TEdit::StaticClass(),
        &TMaskEdit::StaticClass(),
        &TMemo::StaticClass(),
        &TButton::StaticClass(),
        &TBitBtn::StaticClass(),
        &TSpeedButton::StaticClass(),
        &TCheckBox::StaticClass(),
        &TRadioGroup::StaticClass(),
        &TListBox::StaticClass(),
        &TComboBox::StaticClass(),
        &TListView::StaticClass(),
        &TListColumns::StaticClass(),
        &TListColumn::StaticClass(),
        &TTreeView::StaticClass(),
        &TCustomGrid::StaticClass(),
        &TStringGrid::StaticClass(),
        &TStringAlignGrid::StaticClass(),
        &TPanel::StaticClass(),
        &TGroupBox::StaticClass(),
        &TPageControl::StaticClass(),
        &TTabSheet::StaticClass(),
        &TStatusBar::StaticClass(),
        &TStatusPanels::StaticClass(),
        &TStatusPanel::StaticClass(),
        &TTabSet::StaticClass(),
        &TMenu::StaticClass(),
        &TMainMenu::StaticClass(),
        &TPopupMenu::StaticClass(),
        &TMenuItem::StaticClass(),
        &TImage::StaticClass(),
    });
}

} // namespace plat
