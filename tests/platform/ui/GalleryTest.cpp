/*
 * Loads one form resource holding a wide range of controls and menus, and checks it as loaded, as
 * drawn and as driven by the keyboard. The fixture parses the resource afresh for each test, so a
 * change one test makes to the form does not reach the next. The tests look controls up by the
 * names in the resource text and compare them with the positions, captions and tab orders written
 * there. An edit to that text therefore has to be matched by the numbers in the tests.
 */
#include "platform/ui/Application.h"
#include "platform/classes/FormResources.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/UiClasses.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

namespace plat {
namespace {

// Every standard control, as a form resource would hold it.
constexpr std::string_view kGallery = R"(object GalleryForm: TForm
  Left = 0
  Top = 0
  Caption = 'Gallery'
  ClientHeight = 460
  ClientWidth = 640
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'Tahoma'
  Font.Style = []
  KeyPreview = True
  Menu = MainMenu
  Position = poDesigned
  object lblName: TLabel
    Left = 8
    Top = 12
    Width = 40
    Height = 16
    Caption = '&Name'
    FocusControl = edtName
  end
  object edtName: TEdit
    Left = 60
    Top = 8
    Width = 120
    Height = 22
    TabOrder = 0
    Text = 'edit'
  end
  object medDate: TMaskEdit
    Left = 190
    Top = 8
    Width = 100
    Height = 22
    EditMask = '9999/99/99;1; '
    TabOrder = 1
    Text = '2026/12/18'
  end
  object memNotes: TMemo
    Left = 300
    Top = 8
    Width = 150
    Height = 50
    Lines.Strings = (
      'line one'
      'line two')
    TabOrder = 2
  end
  object btnOK: TButton
    Left = 460
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 3
  end
  object bbnCancel: TBitBtn
    Left = 540
    Top = 8
    Width = 85
    Height = 25
    TabOrder = 4
    Kind = bkCancel
  end
  object sbnFlat: TSpeedButton
    Left = 460
    Top = 40
    Width = 60
    Height = 22
    Caption = 'Speed'
  end
  object chkScrap: TCheckBox
    Left = 8
    Top = 40
    Width = 120
    Height = 17
    Caption = '&Scrap'
    State = cbChecked
    TabOrder = 5
  end
  object rgpMode: TRadioGroup
    Left = 8
    Top = 64
    Width = 140
    Height = 70
    Caption = 'Mode'
    ItemIndex = 0
    Items.Strings = (
      'First'
      'Second')
    TabOrder = 6
  end
  object cboStyle: TComboBox
    Left = 160
    Top = 40
    Width = 120
    Height = 22
    Style = csDropDownList
    ItemIndex = 1
    Items.Strings = (
      'Y'
      'N')
    TabOrder = 7
  end
  object lstItems: TListBox
    Left = 160
    Top = 70
    Width = 120
    Height = 64
    Items.Strings = (
      'alpha'
      'beta')
    TabOrder = 8
  end
  object lvwRows: TListView
    Left = 290
    Top = 70
    Width = 180
    Height = 64
    Columns = <
      item
        Caption = 'Code'
        Width = 60
      end
      item
        Caption = 'Name'
        Width = 100
      end>
    TabOrder = 9
    ViewStyle = vsReport
  end
  object tvwTree: TTreeView
    Left = 480
    Top = 70
    Width = 145
    Height = 64
    TabOrder = 10
  end
  object grdCells: TStringGrid
    Left = 8
    Top = 140
    Width = 200
    Height = 80
    ColCount = 3
    DefaultColWidth = 60
    DefaultRowHeight = 18
    RowCount = 3
    TabOrder = 11
  end
  object pnlTop: TPanel
    Left = 220
    Top = 140
    Width = 120
    Height = 40
    Caption = 'Panel'
    TabOrder = 12
  end
  object grpBox: TGroupBox
    Left = 350
    Top = 140
    Width = 120
    Height = 80
    Caption = 'Group'
    TabOrder = 13
  end
  object pgcPages: TPageControl
    Left = 8
    Top = 230
    Width = 300
    Height = 140
    ActivePage = tbsOne
    TabOrder = 14
    object tbsOne: TTabSheet
      Caption = 'One'
      object edtInner: TEdit
        Left = 8
        Top = 8
        Width = 100
        Height = 22
        TabOrder = 0
      end
    end
    object tbsTwo: TTabSheet
      Caption = 'Two'
      TabVisible = False
    end
    object tbsThree: TTabSheet
      Caption = 'Three'
    end
  end
  object tstTabs: TTabSet
    Left = 320
    Top = 230
    Width = 200
    Height = 21
    Tabs.Strings = (
      'First'
      'Second')
    TabIndex = 0
  end
  object stbStatus: TStatusBar
    Left = 0
    Top = 441
    Width = 640
    Height = 19
    Panels = <
      item
        Text = 'Ready'
        Width = 100
      end
      item
        Text = 'Two'
        Width = 50
      end>
  end
  object MainMenu: TMainMenu
    object mnuFile: TMenuItem
      Caption = '&File'
      object mnuExit: TMenuItem
        Caption = 'E&xit'
      end
    end
  end
  object pmnPopup: TPopupMenu
    OwnerDraw = True
    object mnuCopy: TMenuItem
      Caption = '&Copy'
    end
  end
end
)";

// Holds a freshly loaded form for each test. Google Test does not allow fatal assertions in a
// constructor, so a failed load only leaves the form pointer null, and every test starts by
// asserting that it is set.
class GalleryTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture is constructed, because the loader has to turn class
    // names in the text such as TEdit into objects.
    static void SetUpTestSuite() { RegisterUiClasses(); }

    GalleryTest()
    {
        // The null argument and the cast go together: the loader returns a plain component, and a
        // root of some other class is deleted here because the destructor only releases a form.
        TComponent* root = CreateComponentFromResource(kGallery, "Gallery.dfm", nullptr);
        form = dynamic_cast<TForm*>(root);
        if (!form)
            delete root;
    }
    ~GalleryTest() override
    {
        if (form)
            form->Free();
        // Pumps the queue after the form is released, so that messages still pending are handled
        // before the next test builds its own form.
        Application().ProcessMessages();
    }

    TForm* form = nullptr;
};

TEST_F(GalleryTest, ResourceBuildsEveryControl)
{
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Name(), "GalleryForm");
    EXPECT_EQ(form->ClientHeight(), 460) << "the menu bar comes on top of the client area";
    // The resource gives only the client height, so loading must enlarge the form for the menu bar
    // rather than take the bar out of the 460 client rows.
    EXPECT_EQ(form->Height(), 460 + TMainMenu::kBarHeight);
    auto* memo = dynamic_cast<TMemo*>(form->FindComponent("memNotes"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Lines().Count(), 2);
    EXPECT_EQ(memo->Parent(), form);
    auto* view = dynamic_cast<TListView*>(form->FindComponent("lvwRows"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Columns().Count(), 2);
    EXPECT_EQ(view->Columns().Items(1)->Caption(), "Name");
    auto* pages = dynamic_cast<TPageControl*>(form->FindComponent("pgcPages"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->PageCount(), 3);
    // The resource has three sheets, but tbsTwo sets TabVisible to False: it counts as a page and
    // not as a tab, hence 3 against 2.
    EXPECT_EQ(pages->TabCount(), 2);
    EXPECT_EQ(pages->ActivePage(), form->FindComponent("tbsOne"));
    // A nested object is owned by the form, which is why FindComponent on the form finds it, while
    // its parent is the sheet that encloses it in the text.
    EXPECT_EQ(dynamic_cast<TControl*>(form->FindComponent("edtInner"))->Parent(), pages->ActivePage());
    auto* status = dynamic_cast<TStatusBar*>(form->FindComponent("stbStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->Panels().Items(0)->Text(), "Ready");
    // 460 - 19 = 441, measured in client coordinates, so the menu bar plays no part.
    EXPECT_EQ(status->Top(), form->ClientHeight() - status->Height()) << "aligned to the bottom";
    auto* file = dynamic_cast<TMenuItem*>(form->FindComponent("mnuFile"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Count(), 1);
    EXPECT_TRUE(form->Menu() && form->Menu()->Items()->IndexOf(file) == 0);
    EXPECT_TRUE(dynamic_cast<TCheckBox*>(form->FindComponent("chkScrap"))->Checked());
    auto* combo = dynamic_cast<TComboBox*>(form->FindComponent("cboStyle"));
    ASSERT_NE(combo, nullptr);
    // ItemIndex = 1 stands above Items.Strings in the resource, when the list is still empty. The
    // index has to be kept until the items 'Y' and 'N' are in, and then selects 'N'.
    EXPECT_EQ(combo->Text(), "N") << "the index read before the items shows its item once loaded";
    auto* label = dynamic_cast<TControl*>(form->FindComponent("lblName"));
    // Text width depends on the font, so the measuring canvas takes over the label's font first.
    // The caption is '&Name', but the ampersand only marks the shortcut letter and adds no width;
    // the Width = 40 in the resource does not survive loading.
    TCanvas measure;
    measure.Font().Assign(label->Font());
    EXPECT_EQ(label->Width(), measure.TextWidth("Name")) << "an auto-sized label fits its caption once loaded";
}

TEST_F(GalleryTest, IsDrawnAndSavedAsAPng)
{
    ASSERT_NE(form, nullptr);
    auto* tree = dynamic_cast<TTreeView*>(form->FindComponent("tvwTree"));
    // The resource leaves the tree, the grid and the list view without content. They are filled
    // here so that the picture has something to show in them; a null parent makes a top-level
    // node, and expanding it brings the child into view.
    TTreeNode* root = tree->Items().AddChild(nullptr, "Root");
    tree->Items().AddChild(root, "Child");
    root->Expand();
    auto* grid = dynamic_cast<TStringGrid*>(form->FindComponent("grdCells"));
    grid->SetCells(1, 1, "cell");
    auto* view = dynamic_cast<TListView*>(form->FindComponent("lvwRows"));
    TListItem* row = view->Items().Add();
    row->SetCaption("001");
    row->SubItems().Add("first");
    form->Show();

    std::unique_ptr<TBitmap> image = form->GetFormImage();
    ASSERT_EQ(image->Width(), 640);
    // The image covers the whole form: 460 client rows plus the menu bar, which makes the bar 20
    // rows high.
    ASSERT_EQ(image->Height(), 480);
    // Every control shows more than one colour where it stands.
    for (int i = 0; i < form->ComponentCount(); ++i) {
        // Menus and menu items are components but not controls, so the cast drops them. Controls
        // that are not showing have no pixels of their own to check.
        auto* control = dynamic_cast<TControl*>(form->Components(i));
        if (!control || !control->Showing() || control == form)
            continue;
        TPoint origin = control->ClientToScreen({0, 0});
        TPoint formOrigin = form->ClientToScreen({0, 0});
        // Subtracting the two screen origins gives the offset within the client area, however
        // deeply the control is nested. The image starts at the menu bar, so its height is added:
        // btnOK at 460, 8 with size 75 by 25 is looked for from 460, 28 up to but excluding 535,
        // 53.
        TRect area = Bounds(origin.X - formOrigin.X, origin.Y - formOrigin.Y + TMainMenu::kBarHeight, control->Width(),
                            control->Height());
        std::set<TColor> colours;
        // Each pixel is read, since a thin border or a few letters may be all that differs from
        // the background.
        for (int y = area.Top; y < area.Bottom; y += 1)
            for (int x = area.Left; x < area.Right; x += 1)
                colours.insert(image->Image().Pixel(x, y));
        EXPECT_GE(colours.size(), 2u) << control->Name();
    }

    // With the variable set, the picture is kept in that folder for viewing. Without it, a folder
    // under the temporary directory is used and removed at the end; the removal must stay tied to
    // this case, as it deletes the folder with everything in it.
    const char* outDir = std::getenv("QVX_UI_SCREENSHOT_DIR");
    auto folder = outDir ? std::filesystem::path(outDir) : std::filesystem::temp_directory_path() / "qvx-ui-gallery";
    std::filesystem::create_directories(folder);
    auto path = (folder / "gallery.png").string();
    ASSERT_TRUE(form->SaveToPng(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    if (!outDir)
        std::filesystem::remove_all(folder);
}

TEST_F(GalleryTest, AHiddenFormIsDrawnToo)
{
    ASSERT_NE(form, nullptr);
    // The resource does not set Visible and the fixture does not call Show, so drawing must work
    // without the form ever having been on screen.
    ASSERT_FALSE(form->Visible());
    std::unique_ptr<TBitmap> image = form->GetFormImage();
    std::set<TColor> colours;
    // A sample of every third pixel is enough here, as the test asks only whether the form as a
    // whole was painted: a blank image would give a single colour.
    for (int y = 0; y < image->Height(); y += 3)
        for (int x = 0; x < image->Width(); x += 3)
            colours.insert(image->Image().Pixel(x, y));
    EXPECT_GT(colours.size(), 4u);
}

TEST_F(GalleryTest, KeyboardWorksOnTheLoadedForm)
{
    ASSERT_NE(form, nullptr);
    int clicks = 0;
    dynamic_cast<TControl*>(form->FindComponent("btnOK"))->OnClick = [&clicks](TObject*) { ++clicks; };
    form->Show();
    auto* edit = dynamic_cast<TEdit*>(form->FindComponent("edtName"));
    // edtName has TabOrder 0 and so takes the focus when the form is shown; Tab then moves to
    // medDate, which has TabOrder 1.
    EXPECT_TRUE(edit->Focused());
    test::KeyClick(*form, Qt::Key_Tab);
    EXPECT_EQ(form->ActiveControl(), form->FindComponent("medDate"));
    // The N belongs to the label '&Name', which cannot take the focus itself and passes it on to
    // its FocusControl, edtName.
    test::KeyClick(*form, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(edit->Focused());
    // The focus is in the edit, so Return reaches btnOK only because that button has Default =
    // True.
    test::KeyClick(*form, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    // Alt+S toggles '&Scrap', which the resource loads as checked, so one press must leave it
    // unchecked.
    test::KeyClick(*form, Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(dynamic_cast<TCheckBox*>(form->FindComponent("chkScrap"))->Checked());
}

} // namespace
} // namespace plat
