/*
 * Puts a selection panel through its styles: a from/to range, a list of single values, or a check
 * box with which the user switches between them. The tests cover the layout of the parts, the size
 * swap between styles, the ordering of a reversed range on exit, the sorting and duplicate rules
 * of the list, and loading from a form resource. Events of the inner controls surface as events of
 * the panel, and lookup requests go to the fixture's form, which records them. Most tests work
 * without a window; those that click or type show the form first.
 */
#include "controls/SelectPnl.h"

#include "environment/GBText.h"
#include "platform/classes/FormResources.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/rtti/PropAccess.h"
#include "platform/ui/Edit.h"
#include "platform/ui/qt/QtPeer.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookupLogForm.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx {
namespace {

using namespace plat;
using enum TSelectStyle;

class SelectPanelTest : public test::FormFixtureBase, public ::testing::Test {
protected:
    SelectPanelTest()
        : FormFixtureBase(new test::TLookupLogForm(nullptr))
    {
        panel = Add<TSelectPanel>("selCode", 10, 10);
        panel->SetCaption("Code");
    }

    std::vector<std::string> Captions()
    {
        std::vector<std::string> captions;
        for (int i = 0; i < panel->Items().Count(); ++i)
            captions.push_back(panel->Items().Item(i)->Caption());
        return captions;
    }

    // An empty second text leaves the item without any sub item, which is not the same as adding
    // an empty one.
    void AddItems(std::initializer_list<std::pair<const char*, const char*>> rows)
    {
        for (auto [caption, sub] : rows) {
            TListItem* item = panel->Items().Add();
            item->SetCaption(caption);
            if (*sub)
                item->SubItems().Add(sub);
        }
    }

    // The first column past the control, so the difference to a neighbour's Left is the gap
    // between them.
    static int Right(const TControl* c) { return c->Left() + c->Width(); }

    const std::vector<std::string>& Lookups() const { return static_cast<test::TLookupLogForm*>(form)->Lookups; }

    TSelectPanel* panel = nullptr;
};

TEST_F(SelectPanelTest, StartsAsARangeWithItsParts)
{
    EXPECT_EQ(panel->Width(), 353);
    EXPECT_EQ(panel->Height(), 45);
    EXPECT_EQ(panel->Style(), sp_Range);
    // The panel holds a second size for the style it is not showing; 353 x 45 and 200 x 105 trade
    // places when the style changes.
    EXPECT_EQ(panel->OtherWidth(), 200);
    EXPECT_EQ(panel->OtherHeight(), 105);
    EXPECT_EQ(panel->HintWord(), GBText(u8"区间选择"));
    EXPECT_EQ(panel->ChoiceCheckBox()->Caption(), GBText(u8"区间选择"));
    EXPECT_FALSE(panel->ChoiceCheckBox()->Visible());
    EXPECT_TRUE(panel->RangePanel()->Visible());
    EXPECT_FALSE(panel->ListPanel()->Visible());
    EXPECT_EQ(panel->FromLabel()->Caption(), GBText(u8"起"));
    EXPECT_EQ(panel->ToLabel()->Caption(), GBText(u8"止"));
    EXPECT_EQ(panel->FromButton()->GlyphIndex(), 8);
    EXPECT_EQ(panel->DeleteButton()->GlyphIndex(), 47);
    EXPECT_EQ(panel->ClearButton()->GlyphIndex(), 4);
    EXPECT_EQ(panel->ClearButton()->NumGlyphs(), 2);
    EXPECT_EQ(panel->FromEdit()->Hint(), GBText(u8"区间选择-起始信息"));
    EXPECT_EQ(panel->ClearButton()->Hint(), GBText(u8"多选-删除己选信息"));
    TOruListView* list = panel->ListView();
    EXPECT_EQ(list->ViewStyle(), TViewStyle::vsReport);
    EXPECT_TRUE(list->MultiSelect());
    EXPECT_TRUE(list->RowSelect());
    EXPECT_FALSE(list->ShowColumnHeaders());
    EXPECT_TRUE(list->ReadOnly());
    EXPECT_FALSE(list->HideSelection());
    EXPECT_EQ(list->Cursor(), crHandPoint);
    EXPECT_EQ(list->Columns().Count(), 0);
    EXPECT_FALSE(panel->ShowColumnHeader());
    EXPECT_FALSE(panel->HideSelection());
    EXPECT_TRUE(panel->ColumnsAutoSize());
}

TEST_F(SelectPanelTest, LeavingTheRangeStyleSwapsTheSizes)
{
    // The current size moves into OtherWidth and OtherHeight as the other one takes effect, so
    // returning to sp_Range restores 353 x 45.
    panel->SetStyle(sp_Discrete);
    EXPECT_EQ(panel->BoundsRect(), Bounds(10, 10, 200, 105));
    EXPECT_EQ(panel->OtherWidth(), 353);
    EXPECT_EQ(panel->OtherHeight(), 45);
    EXPECT_FALSE(panel->RangePanel()->Visible());
    EXPECT_TRUE(panel->ListPanel()->Visible());
    panel->SetStyle(sp_UserChoice);
    EXPECT_EQ(panel->Width(), 200) << "between the other styles the size stays";
    panel->SetStyle(sp_Range);
    EXPECT_EQ(panel->Width(), 353);
    EXPECT_EQ(panel->Height(), 45);

    // Turning the range vertical swaps the size as well. The list styles use that same size, so
    // the change to sp_Discrete below must not swap again.
    panel->SetUseVertical(true);
    EXPECT_EQ(panel->Width(), 200) << "the vertical range uses the other size";
    panel->SetStyle(sp_Discrete);
    EXPECT_EQ(panel->Width(), 200) << "no swap out of a vertical range";
}

TEST_F(SelectPanelTest, AStyleChangeCanBeRefusedOrRedirected)
{
    std::vector<std::string> events;
    panel->OnStyleChanging = [&](TObject*, TSelectStyle now, TSelectStyle& next, bool& accept) {
        events.push_back("changing " + std::to_string(int(now)) + "->" + std::to_string(int(next)));
        // The requested style is judged before next is overwritten. The redirection applies only
        // if the change is accepted.
        accept = next != sp_Discrete;
        next = sp_UserChoice;
    };
    panel->OnStyleChange = [&](TObject*, TSelectStyle old, TSelectStyle next) {
        events.push_back("change " + std::to_string(int(old)) + "->" + std::to_string(int(next)));
    };
    // Refused: the style and size stay, no change event follows, and the new value in next is
    // disregarded.
    panel->SetStyle(sp_Discrete);
    EXPECT_EQ(panel->Style(), sp_Range);
    EXPECT_EQ(panel->Width(), 353);
    // Asking for the current style still raises the changing event, logged as 0->0. The handler
    // then redirects it, so the change event reports 0->2.
    panel->SetStyle(sp_Range);
    EXPECT_EQ(panel->Style(), sp_UserChoice);
    EXPECT_EQ(events, (std::vector<std::string>{"changing 0->1", "changing 0->0", "change 0->2"}));
}

TEST_F(SelectPanelTest, TheHorizontalRangeSitsSideBySide)
{
    TPanel* range = panel->RangePanel();
    EXPECT_EQ(range->Left(), 2);
    // 353 - 2 - 1 - 2 = 348.
    EXPECT_EQ(range->Width(), 353 - 2 - 1 - 2);
    int top = (range->Height() - panel->FromEdit()->Height()) / 2;
    for (TControl* part : std::initializer_list<TControl*>{panel->FromLabel(), panel->FromEdit(), panel->FromButton(),
                                                           panel->ToLabel(), panel->ToEdit(), panel->ToButton()})
        EXPECT_EQ(part->Top(), top);
    EXPECT_EQ(panel->FromLabel()->Left(), 2);
    EXPECT_EQ(panel->FromEdit()->Left(), Right(panel->FromLabel()) + 1);
    EXPECT_EQ(panel->FromButton()->Left(), Right(panel->FromEdit()) + 2);
    EXPECT_EQ(panel->ToLabel()->Left(), Right(panel->FromButton()) + 2);
    EXPECT_EQ(panel->ToEdit()->Left(), Right(panel->ToLabel()) + 2);
    EXPECT_EQ(panel->ToButton()->Left(), Right(panel->ToEdit()) + 2);
    int labels = 2 + panel->FromLabel()->Width() + panel->ToLabel()->Width();
    // Both edits share what the labels, two buttons of 23 and 8 more pixels leave over. If labels
    // were 30, each edit would get (348 - 30 - 46 - 8) / 2 = 132.
    EXPECT_EQ(panel->FromEdit()->Width(), (range->Width() - labels - 23 - 23 - 8) / 2);
    EXPECT_EQ(panel->ToEdit()->Width(), panel->FromEdit()->Width());

    panel->SetCanOpenWin(false);
    EXPECT_FALSE(panel->FromButton()->Visible());
    // With the buttons hidden the second label closes up to the first edit, and their room goes to
    // the edits: with labels at 30 again, (348 - 30 - 4) / 2 = 157.
    EXPECT_EQ(panel->ToLabel()->Left(), Right(panel->FromEdit()) + 4);
    EXPECT_EQ(panel->FromEdit()->Width(), (range->Width() - labels - 4) / 2);
}

TEST_F(SelectPanelTest, TheVerticalRangeStacksFromAboveTo)
{
    auto words = std::make_unique<TStringList>();
    // The first word serves the horizontal layout, so both entries are needed to see the caption
    // change with the layout.
    words->Add("From");
    words->Add("Fr");
    panel->SetBeginWords(words.get());
    EXPECT_EQ(panel->FromLabel()->Caption(), "From");
    panel->SetUseVertical(true);
    EXPECT_EQ(panel->FromLabel()->Caption(), "Fr") << "the second word serves the vertical layout";
    int h = panel->RangePanel()->Height();
    // The height left by two edits of 24 is split into equal gaps above, between and below. With h
    // = 90 the gap is 14, and the edits start at 14 and 14 + 14 + 24 = 52.
    int gap = (h - 24 - 24) / 3;
    EXPECT_EQ(panel->FromLabel()->Top(), gap);
    EXPECT_EQ(panel->FromEdit()->Top(), gap);
    EXPECT_EQ(panel->ToEdit()->Top(), gap + gap + 24);
    EXPECT_EQ(panel->ToEdit()->Left(), panel->FromEdit()->Left());
    EXPECT_EQ(panel->ToEdit()->Width(), panel->FromEdit()->Width());
    EXPECT_EQ(panel->ToButton()->Left(), panel->FromButton()->Left());
    EXPECT_EQ(panel->FromButton()->Left(), Right(panel->FromEdit()) + 1);
    // One pixel stays free to the right of the buttons.
    EXPECT_EQ(Right(panel->FromButton()) + 1, panel->RangePanel()->Width());

    panel->SetBeginWords(std::make_unique<TStringList>().get());
    EXPECT_EQ(panel->BeginWords()->Count(), 0);
    EXPECT_EQ(panel->FromLabel()->Caption(), "Fr") << "an empty list changes nothing else";
}

TEST_F(SelectPanelTest, TheListHasItsButtonsAtTheRight)
{
    panel->SetStyle(sp_Discrete);
    TOruListView* list = panel->ListView();
    EXPECT_EQ(list->Top(), 0);
    EXPECT_EQ(list->Height(), panel->ListPanel()->Height());
    // 23 is the button column and 3 the space around it: 2 between list and buttons, 1 at the
    // right edge.
    EXPECT_EQ(list->Width(), panel->ListPanel()->Width() - 23 - 3);
    EXPECT_EQ(panel->ListButton()->Left(), list->Width() + 2);
    // The buttons are stacked without gaps, each 23 below the one before.
    EXPECT_EQ(panel->DeleteButton()->Top(), 23);
    EXPECT_EQ(panel->ClearButton()->Top(), 46);
    EXPECT_EQ(panel->ClearButton()->Left(), panel->ListButton()->Left());
}

TEST_F(SelectPanelTest, TheUserChoosesWithTheCheckBox)
{
    panel->SetStyle(sp_UserChoice);
    int typeClicks = 0;
    panel->OnTypeClick = [&](TObject* sender) {
        EXPECT_EQ(sender, panel);
        ++typeClicks;
    };
    TOruCheckBox* box = panel->ChoiceCheckBox();
    EXPECT_TRUE(box->Visible());
    EXPECT_EQ(box->Left(), 16);
    EXPECT_TRUE(panel->RangePanel()->Visible());
    // The user's choice begins with the range; the check box stands for exactly this state.
    EXPECT_TRUE(panel->RangeInUse());
    EXPECT_EQ(panel->FromLabel()->Caption(), GBText(u8"起"));
    // Leaving sp_Range brought in the other size, so the panel is 200 wide and the range 196.
    EXPECT_EQ(panel->RangePanel()->Width(), panel->Width() - 4);

    // Switching by code raises OnTypeClick just as the mouse click below does, hence the counts 1
    // and 2.
    panel->SetUserChoice(false);
    EXPECT_FALSE(panel->RangePanel()->Visible());
    EXPECT_TRUE(panel->ListPanel()->Visible());
    EXPECT_EQ(typeClicks, 1);

    form->Show();
    plat::test::MouseClick(*box);
    EXPECT_TRUE(panel->UserChoice());
    EXPECT_TRUE(panel->RangePanel()->Visible());
    EXPECT_EQ(typeClicks, 2);
}

TEST_F(SelectPanelTest, LeavingThePanelPutsAReversedRangeInOrder)
{
    auto* outside = Add<TEdit>("edtOutside", 10, 200);
    // The value type decides the order: as numbers 20 is greater than 3 and the ends are swapped,
    // while as text "20" would come before "3".
    panel->SetValueType(TValueType::vt_Number);
    int exits = 0;
    panel->OnExit = [&](TObject* sender) {
        EXPECT_EQ(sender, panel);
        ++exits;
    };
    form->Show();
    panel->FromEdit()->SetFocus();
    // The blanks around the number are there to be trimmed; after the exit the field holds "20".
    plat::test::TypeText(*panel->FromEdit(), " 20 ");
    // Tab goes straight from one edit to the other, past the lookup button. Focus stays within the
    // panel, so the range isn't ordered yet.
    plat::test::KeyClick(*form, Qt::Key_Tab);
    ASSERT_TRUE(panel->ToEdit()->Focused());
    EXPECT_EQ(exits, 0) << "moving inside the panel is no exit";
    plat::test::TypeText(*panel->ToEdit(), "3");
    // Now the focus leaves the panel as a whole, which orders the ends and fires OnExit once.
    plat::test::KeyClick(*form, Qt::Key_Tab);
    ASSERT_TRUE(outside->Focused());
    EXPECT_EQ(panel->FromEdit()->Text(), "3");
    EXPECT_EQ(panel->ToEdit()->Text(), "20");
    EXPECT_EQ(exits, 1);
}

TEST_F(SelectPanelTest, AMaskBeginningWithABangKeepsTheBlanks)
{
    panel->SetEditMask("!ccc;1; ");
    panel->FromEdit()->SetText("b  ");
    panel->ToEdit()->SetText(" a ");
    std::string from = panel->FromEdit()->Text();
    // Makes sure that the masked text really carries its blanks; otherwise the comparison after
    // LeavePanel couldn't tell trimming from no trimming.
    ASSERT_NE(from, "b");
    panel->LeavePanel();
    EXPECT_EQ(panel->ToEdit()->Text(), from) << "reversed, and not trimmed";

    // Without the mask both ends are trimmed and then ordered, so " b " and " a" become "a" and
    // "b".
    panel->SetEditMask("");
    panel->FromEdit()->SetText(" b ");
    panel->ToEdit()->SetText(" a");
    panel->LeavePanel();
    EXPECT_EQ(panel->FromEdit()->Text(), "a");
    EXPECT_EQ(panel->ToEdit()->Text(), "b");
}

TEST_F(SelectPanelTest, TheEditMaskGivesTheBlankMaskText)
{
    panel->FromEdit()->SetText("12");
    int changes = 0;
    // Installed after the text was set, so it counts only changes caused by the mask.
    panel->FromEdit()->OnChange = [&](TObject*) { ++changes; };
    panel->SetEditMask("99/99;1;_");
    EXPECT_EQ(panel->EditMask(), "99/99;1;_");
    EXPECT_EQ(panel->ToEdit()->EditMask(), "99/99;1;_");
    // A separate edit with the same mask supplies the expected blank text, which spares the test
    // from spelling it out.
    TOruMaskEdit empty(nullptr);
    empty.SetEditMask("99/99;1;_");
    EXPECT_EQ(panel->BlankMaskText(), empty.Text());
    EXPECT_EQ(changes, 0) << "the mask is set without notifications";

    panel->SetValueType(TValueType::vt_String);
    // The underscores of the blank text follow the digits in character order, so a plain
    // comparison would swap the two ends. An end that equals BlankMaskText counts as not filled in
    // and is left where it is.
    panel->FromEdit()->SetText(panel->BlankMaskText());
    panel->ToEdit()->SetText("01/01");
    panel->LeavePanel();
    EXPECT_EQ(panel->ToEdit()->Text(), "01/01") << "a blank end is never ordered";
}

TEST_F(SelectPanelTest, ALookupButtonFocusesItsControlAndAsksTheForm)
{
    TObject* openedFor = nullptr;
    panel->OnOpenWinClick = [&](TObject* sender, TObject* control) {
        EXPECT_EQ(sender, panel);
        openedFor = control;
        // Runs inside the click: one recorded request at this moment proves that the form was
        // asked before the panel's own event.
        EXPECT_EQ(Lookups().size(), 1u) << "the form hears of it first";
    };
    form->Show();
    plat::test::MouseClick(*panel->ToButton());
    EXPECT_TRUE(panel->ToEdit()->Focused());
    EXPECT_EQ(openedFor, panel->ToEdit());
    EXPECT_EQ(Lookups(), std::vector<std::string>{"ToEdit"});
}

TEST_F(SelectPanelTest, DeleteRemovesOnlyTheFocusedItemUnlessRefused)
{
    panel->SetStyle(sp_Discrete);
    AddItems({{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}});
    form->Show();
    TOruListView* list = panel->ListView();
    list->SetFocus();
    // Starting at "d", two presses of Shift+Up extend the selection over "c" to "b". Three items
    // are then selected, with the focus on "b" at index 1.
    list->SetItemIndex(3);
    plat::test::KeyClick(*list, Qt::Key_Up, Qt::ShiftModifier);
    plat::test::KeyClick(*list, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(list->SelCount(), 3);
    ASSERT_EQ(list->ItemFocused(), panel->Items().Item(1));
    // The handler refers to this variable, so setting it to true later changes the answer without
    // a new handler.
    bool accept = false;
    panel->OnDeleteClick = [&](TObject* sender, bool& ok) {
        EXPECT_EQ(sender, panel->DeleteButton());
        ok = accept;
    };
    plat::test::MouseClick(*panel->DeleteButton());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a", "b", "c", "d"}));
    accept = true;
    plat::test::MouseClick(*panel->DeleteButton());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a", "c", "d"})) << "only the focused one of the selected";
    // "c" and "d" keep their selection when the focused item goes.
    EXPECT_EQ(list->SelCount(), 2);

    int cleared = 0;
    // Clearing offers no way to refuse: the handler is merely told, and the focus returns to the
    // list.
    panel->OnClearClick = [&](TObject*) { ++cleared; };
    plat::test::MouseClick(*panel->ClearButton());
    EXPECT_TRUE(Captions().empty());
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(panel->ListView()->Focused());
}

TEST_F(SelectPanelTest, DuplicatesGoByTheirCase)
{
    panel->SetStyle(sp_Discrete);
    AddItems({{"x", ""}, {"Abc", ""}, {"abc", ""}});
    // Choosing a duplicate check also makes the list sorted. Here "Abc" and "abc" count as
    // different and both stay.
    panel->SetCheckDuplicate(TCheckDuplicate::cd_CheckCase);
    EXPECT_TRUE(panel->SortListBox());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Abc", "abc", "x"}));
    // The new rule is applied at once to the rows already present; of the two that are now equal,
    // the first in sorted order stays.
    panel->SetCheckDuplicate(TCheckDuplicate::cd_CaseInsensitive);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Abc", "x"}));
}

TEST_F(SelectPanelTest, AColumnClickSortsAndASecondOneReverses)
{
    panel->SetStyle(sp_Discrete);
    auto captions = std::make_unique<TStringList>();
    captions->Add("Code");
    captions->Add("Name");
    panel->SetColumnCaptions(captions.get());
    panel->SetShowColumnHeader(true);
    EXPECT_EQ(panel->ColumnCaptions()->Count(), 2);
    // "B" has no second column and sorts as if it were empty, ahead of "1" and "2". "a" and "c"
    // share "1" and so test the tie rule.
    AddItems({{"b", "2"}, {"a", "1"}, {"c", "1"}, {"B", ""}});
    panel->ColumnClick(1);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"B", "a", "c", "b"})) << "ties by the caption";
    // The same column again reverses the whole order, ties included.
    panel->ColumnClick(1);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"b", "c", "a", "B"}));
    // A different column starts ascending again. "a" comes before "B", so captions aren't compared
    // by raw character codes.
    panel->ColumnClick(0);
    EXPECT_FALSE(panel->SortDescending());
    EXPECT_EQ(Captions()[0], "a");

    form->Show();
    panel->ListView()->SetFocus();
    TOruListView* list = panel->ListView();
    // The point lies 3 pixels into the second column, after a border of 2 and the first column's
    // width, and its height of 4 falls within the header.
    plat::test::MouseClick(*list, QPoint(2 + list->Columns().Items(0)->Width() + 3, 4));
    EXPECT_EQ(panel->SortColumn(), 1) << "a press on the header is a column click";
    panel->SetShowColumnHeader(false);
    // The same point now hits the first row, so it selects an item and leaves the sorting alone.
    plat::test::MouseClick(*list, QPoint(2 + list->Columns().Items(0)->Width() + 3, 4));
    EXPECT_EQ(panel->SortColumn(), 1) << "without a header the press is on the first row";
    EXPECT_EQ(list->ItemIndex(), 0);
}

TEST_F(SelectPanelTest, TheListsNotificationsAreThePanelsOwn)
{
    panel->SetStyle(sp_Discrete);
    AddItems({{"a", ""}, {"b", ""}, {"c", ""}});
    form->Show();
    TOruListView* list = panel->ListView();
    std::vector<std::string> events;
    panel->OnItemChanging = [&](TObject* sender, TListItem* item, TItemChange change, bool& allow) {
        EXPECT_EQ(sender, list);
        EXPECT_EQ(change, TItemChange::ctState);
        events.push_back("changing " + item->Caption());
        // Refusing "c" shows that a denied item raises neither a change nor a select event.
        allow = item->Caption() != "c";
    };
    panel->OnItemChange = [&](TObject*, TListItem* item, TItemChange) { events.push_back("change " + item->Caption()); };
    panel->OnItemSelect = [&](TObject* sender, TListItem* item, int index, bool selected) {
        EXPECT_EQ(sender, list);
        events.push_back((selected ? "select " : "unselect ") + item->Caption() + " " + std::to_string(index));
    };
    int row = list->RowHeight();
    // Clicks land in the middle of a row: y is the border of 2 plus half a row for "a", and one
    // row more for "b".
    plat::test::MouseClick(*list, QPoint(20, 2 + row / 2));
    // Control adds "b" to the selection, so "a" stays selected and raises no unselect event.
    QTest::mouseClick(plat::qt::WidgetOf(*list), Qt::LeftButton, Qt::ControlModifier, QPoint(20, 2 + row + row / 2));
    // "a" and "b" are selected already, so selecting everything asks about "c" alone.
    plat::test::KeyClick(*list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(events, (std::vector<std::string>{"changing a", "change a", "select a 0", "changing b", "change b",
                                                "select b 1", "changing c"}));
    EXPECT_EQ(list->SelCount(), 2) << "c refused";
}

TEST_F(SelectPanelTest, ThePartsMouseEventsAreThePanelsOwn)
{
    std::vector<std::string> events;
    panel->OnMouseDown = [&](TObject* sender, TMouseButton, TShiftState, int x, int y) {
        // Tells apart events reported with the panel itself as sender from those that keep the
        // inner control.
        std::string who = sender == panel ? "panel" : sender == panel->FromEdit() ? "edit" : "other";
        events.push_back(who + " " + std::to_string(x) + "," + std::to_string(y));
    };
    form->Show();
    plat::test::MouseClick(*panel->FromEdit(), QPoint(5, 6));
    TPanel* range = panel->RangePanel();
    plat::test::MouseClick(*range, QPoint(1, 1));
    // The edit reports itself with its own coordinates. A press on the range area is reported as
    // the panel's, so its position is shifted by the area's Left and Top: x is 2 + 1 = 3.
    EXPECT_EQ(events, (std::vector<std::string>{"edit 5,6", "panel " + std::to_string(range->Left() + 1) + ","
                                                                + std::to_string(range->Top() + 1)}));
}

TEST_F(SelectPanelTest, EnablingReachesEveryPart)
{
    panel->SetEnabled(false);
    EXPECT_FALSE(panel->FromEdit()->Enabled());
    // The list is hidden in the range style, but its parts follow the panel's state all the same.
    EXPECT_FALSE(panel->ListView()->Enabled());
    EXPECT_FALSE(panel->ClearButton()->Enabled());
    panel->SetEnabled(true);
    EXPECT_TRUE(panel->ToButton()->Enabled());
}

TEST_F(SelectPanelTest, ChildHintsGoToThePartsTheyName)
{
    auto hints = std::make_unique<TStringList>();
    // Hints are matched by position, the check box first and then the from edit; the list ends
    // before the to edit.
    hints->Add("choice");
    hints->Add("from");
    panel->SetChildHints(hints.get());
    EXPECT_EQ(panel->ChoiceCheckBox()->Hint(), "choice");
    EXPECT_EQ(panel->FromEdit()->Hint(), "from");
    EXPECT_EQ(panel->ToEdit()->Hint(), GBText(u8"区间选择-截止信息")) << "parts past the list keep theirs";
}

TEST_F(SelectPanelTest, AResourceMakesAPanelWithoutSwappingItsSize)
{
    // Width and Height come before Style in the text, so a size swap triggered by the style would
    // overwrite the size just read.
    constexpr std::string_view text = R"(object selList: TSelectPanel
  Left = 4
  Top = 8
  Width = 220
  Height = 120
  Caption = 'List'
  Style = sp_Discrete
  ShowColumnHeader = True
  HideSelection = True
  ColumnsAutoSize = False
  CheckDuplicate = cd_CaseInsensitive
  ValueType = vt_Date
  DateType = dt_YYYMMDD
  Columns = <
    item
      Caption = 'Code'
      Width = 60
    end>
end
)";
    TComponent* created = CreateComponentFromResource(text, "SelectPanel.dfm", form);
    auto* read = dynamic_cast<TSelectPanel*>(created);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Style(), sp_Discrete);
    EXPECT_EQ(read->BoundsRect(), Bounds(4, 8, 220, 120)) << "no size swap while loading";
    // The stored second size keeps its default too, which confirms that nothing was exchanged.
    EXPECT_EQ(read->OtherWidth(), 200);
    // The resource doesn't mention sorting; it follows from the duplicate check.
    EXPECT_TRUE(read->SortListBox());
    EXPECT_EQ(read->DateType(), TDateType::dt_YYYMMDD);
    // The columns read from the resource are also available as the panel's caption list.
    EXPECT_EQ(read->ColumnCaptions()->Count(), 1);
    EXPECT_EQ((*read->ColumnCaptions())[0], "Code");
    EXPECT_TRUE(read->ListPanel()->Visible());
    EXPECT_TRUE(read->ListView()->ShowColumnHeaders());
    EXPECT_TRUE(read->ListView()->HideSelection());
    EXPECT_FALSE(read->ListView()->ColumnsAutoSize());
}

TEST_F(SelectPanelTest, ResourcesNameItsEnumerations)
{
    // Creating the panel from a resource looks the class up by this name, so it must be
    // registered.
    ASSERT_NE(GetClass("TSelectPanel"), nullptr);
    // Resources hold enumeration values as text, so these names have to stay as they are or stored
    // forms could no longer be read.
    SetEnumProp(*panel, "Style", "sp_Discrete");
    EXPECT_EQ(panel->Style(), sp_Discrete);
    SetEnumProp(*panel, "DateType", "dt_YYYMMDD");
    EXPECT_EQ(panel->DateType(), TDateType::dt_YYYMMDD);
    SetEnumProp(*panel, "ValueType", "vt_Float");
    EXPECT_EQ(GetEnumProp(*panel, "ValueType"), "vt_Float");
}

} // namespace
} // namespace qvx
