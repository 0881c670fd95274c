/*
 * Drives list views, a tree, a grid, a status bar, a tab set, menus and inherited fonts with
 * simulated keys and mouse clicks, then checks the state that follows. The tests built on
 * FormFixture add controls to its form, show it, send input and read back selections, indexes or
 * recorded event names. Keys sent to the form reach the control that has the focus, so the form is
 * shown first. Owner-draw handlers run while an image of the window is taken, so those tests call
 * GetFormImage before they look at what was recorded. The font and colour test makes and frees its
 * own form.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabSet.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/qt/QtPeer.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

using ListsTest = test::FormFixture;

// Deleting the selected item must leave Selected null, neither moving on to a neighbour nor
// keeping a pointer to the freed item. An index past the end throws EListError.
TEST_F(ListsTest, ListViewHoldsColumnsItemsAndSubItems)
{
    auto* view = Add<TListView>(10, 10);
    view->SetViewStyle(TViewStyle::vsReport);
    view->Columns().Add()->SetCaption("Code");
    view->Columns().Add()->SetCaption("Name");
    for (const char* code : {"A1", "B2", "C3"}) {
        TListItem* item = view->Items().Add();
        item->SetCaption(code);
        item->SubItems().Add(std::string("name of ") + code);
    }
    EXPECT_EQ(view->Items().Item(2)->SubItems()[0], "name of C3");
    form->Show();
    int row = view->RowHeight();
    // The header takes a row height plus 2, the frame another 2, then comes row 0, and half a row
    // more reaches the middle of row 1. With rows of 18 pixels that is 18 + 2 + 2 + 18 + 9 = 49,
    // inside row 1, which spans 40 to 57.
    test::MouseClick(*view, QPoint(20, view->RowHeight() + 2 + 2 + row + row / 2));
    EXPECT_EQ(view->ItemIndex(), 1);
    // The click gave the view the focus, so a key sent to the form moves its selection from index
    // 1 to 2.
    test::KeyClick(*form, Qt::Key_Down);
    EXPECT_EQ(view->Selected(), view->Items().Item(2));
    view->Items().Delete(2);
    EXPECT_EQ(view->Selected(), nullptr) << "the deleted item is no longer selected";
    EXPECT_THROW(view->Items().Item(5), EListError);
}

// A report view of five rows "r0".."r4" without columns, multi-select.
class ListViewSelectTest : public test::FormFixture {
protected:
    ListViewSelectTest()
    {
        view = Add<TListView>(10, 10);
        view->SetViewStyle(TViewStyle::vsReport);
        view->SetMultiSelect(true);
        view->SetRowSelect(true);
        for (int i = 0; i < 5; ++i)
            view->Items().Add()->SetCaption("r" + std::to_string(i));
        form->Show();
        // Every test of this fixture starts with the view focused; the highlight test relies on it
        // for its first check.
        view->SetFocus();
    }

    // The middle of a row, in the view's own pixels. The header height is read on each call, so
    // the point stays right after columns are added or the header is hidden. With no header and
    // rows of 18 pixels, row 3 is hit at 2 + 54 + 9 = 65.
    QPoint RowPoint(int row) const
    {
        return QPoint(20, view->HeaderHeight() + 2 + row * view->RowHeight() + view->RowHeight() / 2);
    }

    void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(qt::WidgetOf(*view), Qt::LeftButton, modifiers, RowPoint(row));
    }

    // One character per row: its digit when selected, a dot when not, so rows 1 and 3 give
    // ".1.3.". The digit is '0' plus the index, which reads well for up to ten rows.
    std::string SelectedRows() const
    {
        std::string rows;
        for (int i = 0; i < view->Items().Count(); ++i)
            rows += view->Items().Item(i)->Selected() ? char('0' + i) : '.';
        return rows;
    }

    TListView* view = nullptr;
};

// One input and the state expected after it. Only the field that fits the kind is read: a click
// ignores key, a key press ignores row. The selected string has the form that SelectedRows
// returns.
struct SelectStep {
    enum Kind { ByClick, ByKey } kind;
    int row; // for Click
    Qt::Key key; // for Key
    Qt::KeyboardModifiers modifiers;
    const char* selected;
    int focused;
};

// The steps share one view and each starts from the selection, focus and range anchor the step
// before left behind, so they can't be reordered or taken out singly without new expectations.
TEST_F(ListViewSelectTest, ClicksAndKeysSelectOneToggleOrExtend)
{
    using enum SelectStep::Kind;
    // The anchor explains the ranges. Ctrl-click on row 1 deselects it yet makes it the anchor, so
    // Shift-click on 4 selects 1 to 4, and Shift-click on 0 then selects 0 to 1 from that same
    // anchor. Plain Down moves focus from 0 to 1 and puts the anchor there; Shift+Down grows the
    // range to 3 and Shift+Up shrinks it to 2. Ctrl+Down moves only the focus, and Ctrl+A leaves
    // the focus on 3.
    const SelectStep steps[] = {
        {ByClick, 1, Qt::Key_unknown, Qt::NoModifier, ".1...", 1},
        {ByClick, 3, Qt::Key_unknown, Qt::ControlModifier, ".1.3.", 3},
        {ByClick, 1, Qt::Key_unknown, Qt::ControlModifier, "...3.", 1},
        {ByClick, 4, Qt::Key_unknown, Qt::ShiftModifier, ".1234", 4},
        {ByClick, 0, Qt::Key_unknown, Qt::ShiftModifier, "01...", 0},
        {ByKey, 0, Qt::Key_Down, Qt::NoModifier, ".1...", 1},
        {ByKey, 0, Qt::Key_Down, Qt::ShiftModifier, ".12..", 2},
        {ByKey, 0, Qt::Key_Down, Qt::ShiftModifier, ".123.", 3},
        {ByKey, 0, Qt::Key_Up, Qt::ShiftModifier, ".12..", 2},
        {ByKey, 0, Qt::Key_Down, Qt::ControlModifier, ".12..", 3},
        {ByKey, 0, Qt::Key_A, Qt::ControlModifier, "01234", 3},
        {ByKey, 0, Qt::Key_Home, Qt::NoModifier, "0....", 0},
    };
    for (const SelectStep& step : steps) {
        if (step.kind == ByClick)
            Click(step.row, step.modifiers);
        else
            test::KeyClick(*view, step.key, step.modifiers);
        EXPECT_EQ(SelectedRows(), step.selected) << "after the step that should select " << step.selected;
        // A fatal check, because the next line dereferences the focused item.
        ASSERT_NE(view->ItemFocused(), nullptr);
        EXPECT_EQ(view->ItemFocused()->Index(), step.focused) << "after the step that should select " << step.selected;
    }
    EXPECT_EQ(view->Selected(), view->Items().Item(0));
    EXPECT_EQ(view->SelCount(), 1);
}

// With one selection at a time Ctrl and Shift lose their meaning: Ctrl-click on 3 replaces row 1,
// and Shift+Up moves from 3 to 2 without building a range. Selecting an item from code drops the
// old one as well.
TEST_F(ListViewSelectTest, WithoutMultiSelectOnlyOneRowIsSelected)
{
    view->SetMultiSelect(false);
    Click(1);
    Click(3, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), "...3.");
    test::KeyClick(*view, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(), "..2..");
    test::KeyClick(*view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), "..2..") << "select-all needs multi-select";
    view->Items().Item(4)->SetSelected(true);
    EXPECT_EQ(SelectedRows(), "....4");
}

// A selection goes through OnChanging, OnChange and OnSelectItem in that order. A refusal in
// OnChanging ends it for that item alone; the rest of the range is still tried.
TEST_F(ListViewSelectTest, ChangingMayRefuseAndEventsComeInOrder)
{
    std::vector<std::string> events;
    auto name = [](TListItem* item) { return item->Caption(); };
    // Setting allow to false refuses the change. The handler names the item before it decides, so
    // a refused item still leaves its "changing" entry.
    view->OnChanging = [&](TObject* sender, TListItem* item, TItemChange change, bool& allow) {
        EXPECT_EQ(sender, view);
        EXPECT_EQ(change, TItemChange::ctState);
        events.push_back("changing " + name(item));
        allow = item->Caption() != "r2";
    };
    view->OnChange = [&](TObject*, TListItem* item, TItemChange change) {
        events.push_back((change == TItemChange::ctState ? "change " : "text ") + name(item));
    };
    view->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        events.push_back((selected ? "select " : "unselect ") + name(item));
    };
    Click(1);
    // The range is rows 1 to 3. Row 1 is already selected and raises nothing, r2 gets no further
    // than "changing r2", and r3 runs through all three events.
    Click(3, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(), ".1.3.") << "r2 refused its selection";
    EXPECT_EQ(events, (std::vector<std::string>{"changing r1", "change r1", "select r1", "changing r2",
                                                "changing r3", "change r3", "select r3"}));
    events.clear();
    // A new caption is reported through OnChange alone, with a change other than ctState, and
    // isn't put to OnChanging.
    view->Items().Item(0)->SetCaption("new");
    EXPECT_EQ(events, std::vector<std::string>{"text new"});
}

TEST_F(ListViewSelectTest, AnUnfocusedSelectionIsDrawnOnlyWhenNotHidden)
{
    auto* other = Add<TListView>(10, 200);
    Click(1);
    int row = view->RowHeight();
    // A strip near the right edge of row 1, far from the short caption, so only the row's
    // background is measured. It is 20 pixels wide and keeps 2 pixels clear of the row's top and
    // bottom, hence the height of row - 4. A count of 0 then means that the whole strip has the
    // colour named.
    TRect strip = Bounds(view->Width() - 30, view->HeaderHeight() + 2 + row + 2, 20, row - 4);
    EXPECT_EQ(test::CountPixelsNot(*view, clHighlight, strip), 0) << "focused: the whole row is highlighted";
    // Moving the focus to the second view takes the highlight away but not the selection, which
    // reappears in clBtnFace once HideSelection is off.
    other->SetFocus();
    EXPECT_EQ(test::CountPixelsNot(*view, view->Color(), strip), 0) << "hidden while unfocused";
    view->SetHideSelection(false);
    EXPECT_EQ(test::CountPixelsNot(*view, clBtnFace, strip), 0) << "kept while unfocused";
}

TEST_F(ListViewSelectTest, TheHeaderCanBeSwitchedOff)
{
    view->Columns().Add()->SetCaption("Code");
    view->Columns().Add()->SetCaption("Name");
    int row = view->RowHeight();
    // Right of the first row's caption: the sections' edges when shown, blank when not.
    TRect header = Bounds(30, 3, 60, row - 2);
    EXPECT_EQ(view->HeaderHeight(), row + 2);
    EXPECT_GT(test::CountPixelsNot(*view, view->Color(), header), 0);
    view->SetShowColumnHeaders(false);
    EXPECT_EQ(view->HeaderHeight(), 0);
    EXPECT_EQ(test::CountPixelsNot(*view, view->Color(), header), 0);
    // Without a header row 0 begins right under the 2-pixel frame, so half a row below that is its
    // middle.
    QTest::mouseClick(qt::WidgetOf(*view), Qt::LeftButton, Qt::NoModifier, QPoint(20, 2 + row / 2));
    EXPECT_EQ(SelectedRows(), "0....") << "the first row starts at the top";
}

TEST_F(ListsTest, TreeViewExpandsSelectsAndForgetsDeletedNodes)
{
    auto* tree = Add<TTreeView>(10, 10);
    TTreeNode* root = tree->Items().AddChild(nullptr, "root");
    TTreeNode* child = tree->Items().AddChild(root, "child");
    tree->Items().AddChild(child, "grandchild");
    // Add places the new node beside the given one, on the same level, while AddChild places it
    // beneath. The tree therefore has two top nodes, and only those show while root is collapsed.
    tree->Items().Add(root, "second root");
    EXPECT_EQ(tree->Items().Count(), 4);
    EXPECT_EQ(child->Level(), 1);
    EXPECT_EQ(tree->VisibleNodes().size(), 2u) << "children of a collapsed node are not shown";
    std::vector<std::string> changes;
    // A null node would be recorded as "-". The final list holds no such entry, so deleting the
    // selected node clears the selection without calling OnChange.
    tree->OnChange = [&changes](TObject*, TTreeNode* node) { changes.push_back(node ? node->Text() : "-"); };
    form->Show();
    tree->SetSelected(root);
    // Right on a collapsed node opens it and leaves the selection where it was, so no change is
    // recorded for this key.
    test::KeyClick(*form, Qt::Key_Right);
    EXPECT_TRUE(root->Expanded());
    test::KeyClick(*form, Qt::Key_Down);
    EXPECT_EQ(tree->Selected(), child);
    test::KeyClick(*form, Qt::Key_Left);
    EXPECT_EQ(tree->Selected(), root) << "a collapsed child goes up to its parent";
    // Items are counted through the whole tree, depth first and whether shown or not: root 0,
    // child 1, grandchild 2, second root 3. Selecting number 2 must open the nodes above it.
    tree->SetSelected(tree->Items().Item(2));
    EXPECT_TRUE(child->Expanded()) << "selecting a node shows it";
    // Its descendants go with it: three of the four nodes are freed, the selected grandchild among
    // them.
    root->Delete();
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(tree->Items().Count(), 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"root", "child", "root", "grandchild"}));
}

TEST_F(ListsTest, StringGridMovesItsCurrentCellAndAsksFirst)
{
    auto* grid = Add<TStringGrid>(10, 10);
    // A second grid gives Tab somewhere to go when it leaves the first one.
    Add<TStringGrid>(10, 150);
    grid->SetColCount(4);
    grid->SetRowCount(3);
    grid->SetCells(2, 1, "x");
    EXPECT_EQ(grid->Cells(2, 1), "x");
    EXPECT_EQ(grid->Cells(3, 2), "");
    // Asked before the current cell moves; a refusal leaves the cell where it is. Only column 3 is
    // refused, so the later click on column 1 goes through.
    grid->OnSelectCell = [](TObject*, int col, int, bool& canSelect) { canSelect = col != 3; };
    form->Show();
    // The current cell starts in column 1, since column 0 is a fixed one.
    EXPECT_EQ(grid->Col(), 1);
    test::KeyClick(*form, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2);
    test::KeyClick(*form, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2) << "OnSelectCell refused column 3";
    test::KeyClick(*form, Qt::Key_Tab);
    EXPECT_NE(form->ActiveControl(), grid) << "without goTabs Tab leaves the grid";
    TRect cell = grid->CellRect(1, 2);
    test::MouseClick(*grid, QPoint(cell.Left + 3, cell.Top + 3));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(ListsTest, StatusBarPanelsAreDrawnByTheirOwnerWhenAsked)
{
    // The position given here doesn't last: once shown, the bar lies along the bottom of the form
    // and takes its full client width.
    auto* bar = Add<TStatusBar>(0, 0);
    bar->Panels().Add()->SetText("first");
    TStatusPanel* drawn = bar->Panels().Add();
    drawn->SetStyle(TStatusPanelStyle::psOwnerDraw);
    std::vector<TRect> rects;
    // Called for the psOwnerDraw panel alone; the first panel draws its own text. The rectangle is
    // in the bar's coordinates, as is PanelRect.
    bar->OnDrawPanel = [&](TStatusBar*, TStatusPanel* panel, TRect rect) {
        EXPECT_EQ(panel, drawn);
        rects.push_back(rect);
        bar->Canvas().Brush().SetColor(clRed);
        bar->Canvas().FillRect(rect);
    };
    form->Show();
    EXPECT_EQ(bar->Top(), form->ClientHeight() - bar->Height());
    EXPECT_EQ(bar->Width(), form->ClientWidth());
    auto image = form->GetFormImage();
    ASSERT_EQ(rects.size(), 1u);
    TRect panel = bar->PanelRect(1);
    // The first panel kept its default width of 50, so the second starts there.
    EXPECT_EQ(panel.Left, 50);
    // The image covers the form, so the bar's top is added to the panel's. Five pixels in from the
    // corner lies inside the filled area.
    EXPECT_EQ(image->Image().Pixel(panel.Left + 5, bar->Top() + panel.Top + 5), clRed);
}

// Panels wider than the bar leave the last one no room, and bevels nested
// deeper than a panel is wide leave the inner ones none: neither is drawn,
// and painting them says nothing on the console.
TEST_F(ListsTest, ElementsWithoutRoomAreLeftOutQuietly)
{
    auto* bar = Add<TStatusBar>(0, 0);
    // The bar is as wide as the client area, so a first panel 20 pixels wider uses up all its room
    // and the second gets an empty rectangle.
    bar->Panels().Add()->SetWidth(form->ClientWidth() + 20);
    bar->Panels().Add()->SetText("no room");
    auto* panel = Add<TPanel>(10, 10);
    panel->SetWidth(3);
    panel->SetHeight(3);
    panel->SetBevelInner(TBevelCut::bvLowered);
    // A bevel of 4 pixels on each side can't fit in a panel 3 pixels wide and high.
    panel->SetBevelWidth(4);
    form->Show();
    // The first paint may say something of the machine (its runtime folder);
    // the second repeats only what the form itself says.
    form->GetFormImage();
    // Static because the handler below has to be a plain function pointer: its lambda may capture
    // nothing, yet can still use a variable of static storage.
    static std::vector<std::string> warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.push_back(text.toStdString()); });
    form->GetFormImage();
    // The handler is global to the process, so the old one goes back before the checks and later
    // tests get their messages as usual.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(bar->PanelRect(1).IsEmpty());
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(ListsTest, TabSetChangesAreAskedFirst)
{
    auto* tabs = Add<TTabSet>(10, 10);
    tabs->Tabs().Add("&One");
    tabs->Tabs().Add("&Two");
    tabs->SetTabIndex(0);
    bool allow = false;
    // The flag is captured by reference, so setting it later changes the answer without a new
    // handler. The accelerator and the click both ask here before the index moves.
    tabs->OnChange = [&allow](TObject*, int, bool& allowChange) { allowChange = allow; };
    form->Show();
    test::KeyClick(*form, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(tabs->TabIndex(), 0);
    allow = true;
    TRect second = tabs->TabRect(1);
    test::MouseClick(*tabs, QPoint(second.Left + 3, second.Top + 3));
    EXPECT_EQ(tabs->TabIndex(), 1);
}

TEST_F(ListsTest, PopupMenuOpensOnRightClickAndRunsTheChosenItem)
{
    auto* label = Add<TLabel>(10, 10);
    label->SetCaption("context");
    auto* menu = new TPopupMenu(form);
    auto* copy = new TMenuItem(form);
    copy->SetCaption("&Copy");
    auto* paste = new TMenuItem(form);
    paste->SetCaption("&Paste");
    paste->SetEnabled(false);
    menu->Items()->Add(copy);
    menu->Items()->Add(paste);
    menu->SetOwnerDraw(true);
    std::vector<std::string> drawn;
    // The item is captured by value, since the loop variable is gone by the time the menu is
    // drawn; the list lives until the test ends and is captured by reference.
    for (TMenuItem* item : {copy, paste})
        item->OnDrawItem = [&drawn, item](TObject*, TCanvas*, TRect, bool) { drawn.push_back(item->Caption()); };
    std::vector<std::string> log;
    copy->OnClick = [&log](TObject*) { log.push_back("copy"); };
    paste->OnClick = [&log](TObject*) { log.push_back("paste"); };
    label->SetPopupMenu(menu);
    form->Show();
    // The click is sent to the form's widget at a point over the label, whose popup menu then
    // opens. Window is non-null only while the menu is open.
    QTest::mouseClick(qt::WidgetOf(*form), Qt::RightButton, Qt::NoModifier, QPoint(15, 15));
    ASSERT_NE(menu->Window(), nullptr);
    // Taking the image makes the menu draw its items, the disabled one too, in the order in which
    // they were added.
    menu->Window()->GetFormImage();
    EXPECT_EQ(drawn, (std::vector<std::string>{"&Copy", "&Paste"}));
    // A letter alone chooses an item in an open menu, with no Alt. Paste is disabled, so the menu
    // stays open and nothing is logged; Copy runs its OnClick and closes the menu.
    test::KeyClick(*menu->Window(), Qt::Key_P);
    EXPECT_NE(menu->Window(), nullptr) << "a disabled item is not chosen";
    test::KeyClick(*menu->Window(), Qt::Key_C);
    EXPECT_EQ(menu->Window(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"copy"}));
}

TEST_F(ListsTest, MainMenuOpensByAltAndItsBar)
{
    auto* menu = new TMainMenu(form);
    auto* file = new TMenuItem(form);
    file->SetCaption("&File");
    auto* exit = new TMenuItem(form);
    exit->SetCaption("E&xit");
    file->Add(exit);
    menu->Items()->Add(file);
    int exits = 0;
    exit->OnClick = [&exits](TObject*) { ++exits; };
    form->SetMenu(menu);
    // The bar moves the client area down as soon as the menu is set, even before the form is
    // shown.
    EXPECT_EQ(form->ClientOffset().Y, TMainMenu::kBarHeight);
    form->Show();
    form->GetFormImage();
    // Alt+F opens the File menu and Escape closes it again, so the click on the bar that follows
    // opens it afresh.
    test::KeyClick(*form, Qt::Key_F, Qt::AltModifier);
    test::KeyClick(*form, Qt::Key_Escape);
    test::MouseClick(*form, QPoint(8, 5));
    // The open drop-down is a popup menu owned by the main menu, found as its first component.
    // Down then goes to Exit, its only item, and Return runs it.
    auto* dropDown = dynamic_cast<TPopupMenu*>(menu->Components(0));
    ASSERT_NE(dropDown, nullptr);
    ASSERT_NE(dropDown->Window(), nullptr);
    test::KeyClick(*dropDown->Window(), Qt::Key_Down);
    test::KeyClick(*dropDown->Window(), Qt::Key_Return);
    EXPECT_EQ(exits, 1);
    delete exit;
    EXPECT_EQ(file->Count(), 0) << "a freed item leaves its parent";
}

// Setting any part of a label's font cuts it off from later font changes of the form, but it keeps
// what it had inherited until then: the second label stays in Courier when the form turns to
// Arial.
TEST(ParentFontAndColor, FlowToChildrenUntilTheyChooseTheirOwn)
{
    auto* form = new TForm(nullptr);
    auto* label = new TLabel(form);
    label->SetParent(form);
    auto* other = new TLabel(form);
    other->SetParent(form);
    form->Font().SetName("Courier");
    EXPECT_EQ(label->Font().Name(), "Courier");
    other->Font().SetHeight(-20);
    EXPECT_FALSE(other->ParentFont());
    form->Font().SetName("Arial");
    EXPECT_EQ(label->Font().Name(), "Arial");
    EXPECT_EQ(other->Font().Name(), "Courier");
    // Colour is followed separately from the font; only the label that asks for it turns red with
    // the form.
    label->SetParentColor(true);
    form->SetColor(clRed);
    EXPECT_EQ(label->Color(), clRed);
    EXPECT_EQ(other->Color(), clBtnFace);
    // The form owns both labels and frees them with itself.
    form->Free();
}

} // namespace
} // namespace plat
