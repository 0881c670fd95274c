/*
 * Puts edits, masked edits, memos, buttons, list and combo boxes and tabbed pages through typed
 * text, keys and clicks, and compares text, state and event counts with what is expected. The
 * tests use FormFixture: controls are added to its form, handlers that count or record are set,
 * the form is shown and input is sent to it or straight to a control. Counters run over a whole
 * test, so an expected total covers each earlier step that raised the event. Tests that replace
 * the beep handler or the modal hook put the old one back, because both outlive the form.
 */
#include "platform/core/CodePage.h"
#include "platform/core/OSServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpeedButton.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

using ControlsTest = test::FormFixture;

TEST_F(ControlsTest, EditTakesTypedTextAndEditingKeys)
{
    auto* edit = Add<TEdit>(10, 10);
    int changes = 0;
    edit->OnChange = [&changes](TObject*) { ++changes; };
    form->Show();
    test::TypeText(*form, "abcd");
    EXPECT_EQ(edit->Text(), "abcd");
    test::KeyClick(*form, Qt::Key_Left);
    // Left put the caret between "c" and "d", so Backspace takes the "c".
    test::KeyClick(*form, Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), "abd");
    test::KeyClick(*form, Qt::Key_Home);
    test::KeyClick(*form, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(edit->SelText(), "a");
    // Typing replaces the selected "a" and counts as one change, not as a deletion and an
    // insertion.
    test::TypeText(*form, "X");
    EXPECT_EQ(edit->Text(), "Xbd");
    // Four characters, one Backspace and one replacement make 6; moving the caret and selecting
    // aren't changes.
    EXPECT_EQ(changes, 6);
    edit->SetReadOnly(true);
    test::TypeText(*form, "z");
    EXPECT_EQ(edit->Text(), "Xbd");
}

TEST_F(ControlsTest, EditEncodesTypedCharactersByItsFontsCharset)
{
    auto* edit = Add<TEdit>(10, 10);
    edit->Font().SetCharset(GB2312_CHARSET);
    // The limit counts bytes in the font's code page, not characters. In code page 936 each of
    // these characters takes two bytes.
    edit->SetMaxLength(5);
    form->Show();
    test::TypeText(*form, "中文字");
    // Five bytes hold two characters; the third would be cut in half.
    EXPECT_EQ(edit->Text(), FromUtf8("中文", 936));
    test::KeyClick(*form, Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), FromUtf8("中", 936)) << "backspace removes a whole character";
    // Left steps over both bytes of the remaining character, from 2 to 0, and never stops between
    // them.
    test::KeyClick(*form, Qt::Key_Left);
    EXPECT_EQ(edit->SelStart(), 0);
}

// Entering an edit with Tab selects all its text, so the next typed character replaces it instead
// of being added.
TEST_F(ControlsTest, EditsSelectTheirTextWhenEntered)
{
    auto* first = Add<TEdit>(10, 10);
    auto* second = Add<TEdit>(10, 40);
    second->SetText("keep");
    form->Show();
    EXPECT_TRUE(first->Focused());
    test::KeyClick(*form, Qt::Key_Tab);
    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(second->SelText(), "keep");
    test::TypeText(*form, "new");
    EXPECT_EQ(second->Text(), "new");
}

// A mask has three parts: the pattern, whether Text includes the literals (1) or leaves them out
// (0), and the character that stands for an empty position. EditText shows the literals either
// way.
TEST_F(ControlsTest, MaskEditFillsOnlyTheMasksPositions)
{
    struct Case {
        const char* mask;
        const char* typed;
        const char* text;
        const char* shown;
    };
    // In the first case "a" is refused with a beep and "345" goes on filling, stepping over the
    // dash: "123-45". The second differs only in its 0, so Text is "12345". In the third "#" also
    // takes a sign. In the fourth the backslash makes the dash a literal, and the three positions
    // left empty come back as blanks.
    for (Case c : {Case{"999-99;1; ", "12a345", "123-45", "123-45"}, Case{"999-99;0; ", "12345", "12345", "123-45"},
                   Case{"##/##;1;_", "-1x23", "-1/23", "-1/23"}, Case{"99\\-99;1; ", "1", "1 -  ", "1 -  "}}) {
        auto* edit = Add<TMaskEdit>(10, 10);
        edit->SetEditMask(c.mask);
        int beeps = 0;
        // The handler is global and holds a reference to this round's counter, so it must be put
        // back before the counter goes out of scope.
        BeepHandler previous = SetBeepHandler([&beeps] { ++beeps; });
        form->Show();
        edit->SetFocus();
        test::TypeText(*form, c.typed);
        SetBeepHandler(previous);
        EXPECT_EQ(edit->Text(), c.text) << c.mask;
        EXPECT_EQ(edit->EditText(), c.shown) << c.mask;
        // One beep for a refused letter, "a" or "x", and none when every character fits.
        EXPECT_EQ(beeps, std::string(c.typed).find('a') != std::string::npos || std::string(c.typed).find('x') != std::string::npos ? 1 : 0)
            << c.mask;
        // The edit goes and the form is hidden, so the next mask starts on an empty form that is
        // shown anew.
        delete edit;
        form->Hide();
    }
}

TEST_F(ControlsTest, MaskEditTextAssignmentFollowsTheMask)
{
    auto* edit = Add<TMaskEdit>(10, 10);
    edit->SetEditMask("99/99;0; ");
    // Text is assigned in the form in which it is read: without the slash while the mask leaves
    // literals out, and with it once the mask's second part is 1.
    edit->SetText("1231");
    EXPECT_EQ(edit->EditText(), "12/31");
    EXPECT_EQ(edit->Text(), "1231");
    edit->SetEditMask("99/99;1; ");
    edit->SetText("07/04");
    EXPECT_EQ(edit->Text(), "07/04");
    edit->SelectAll();
    edit->SetText("07/04");
    // All five characters are counted, the slash included. Assigning a different text is not
    // covered here.
    EXPECT_EQ(edit->SelLength(), 5) << "the same text keeps the selection";
}

TEST_F(ControlsTest, MemoKeepsItsLinesAndItsText)
{
    auto* memo = Add<TMemo>(10, 10);
    memo->Lines().Add("one");
    memo->Lines().Add("two");
    // Lines are joined by CR LF, with none after the last.
    EXPECT_EQ(memo->Text(), "one\r\ntwo");
    form->Show();
    memo->SetFocus();
    // Moves the caret to the end: "one", the line break and "two" make 8 bytes. Return then starts
    // a third line instead of splitting one.
    memo->SetSelStart(int(memo->Text().size()));
    test::KeyClick(*form, Qt::Key_Return);
    test::TypeText(*form, "three");
    EXPECT_EQ(memo->Lines().Count(), 3);
    EXPECT_EQ(memo->Lines()[2], "three");
    EXPECT_TRUE(memo->Focused()) << "Enter is the memo's, not the form's";
}

// A click, Space and Alt with the caption's letter all step the state on and raise OnClick, and so
// does Toggle called from code.
TEST_F(ControlsTest, CheckBoxTogglesByClickSpaceAndAccelerator)
{
    auto* box = Add<TCheckBox>(10, 10);
    box->SetCaption("&Scrap");
    std::vector<TCheckBoxState> seen;
    box->OnClick = [&](TObject*) { seen.push_back(box->State()); };
    form->Show();
    test::MouseClick(*box);
    EXPECT_TRUE(box->Checked());
    test::TypeText(*form, " ");
    EXPECT_FALSE(box->Checked());
    // From here on the cycle has three states: unchecked goes to grayed, and grayed to checked.
    box->SetAllowGrayed(true);
    test::KeyClick(*form, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(box->State(), TCheckBoxState::cbGrayed);
    box->Toggle();
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{TCheckBoxState::cbChecked, TCheckBoxState::cbUnchecked,
                                                  TCheckBoxState::cbGrayed, TCheckBoxState::cbChecked}));
}

// Setting the kind gives a button its modal result, its picture and its role as the default or
// cancel button, with no further property set.
TEST_F(ControlsTest, BitBtnKindsBringTheirRoles)
{
    auto* ok = Add<TBitBtn>(10, 10);
    auto* cancel = Add<TBitBtn>(100, 10);
    ok->SetKind(TBitBtnKind::bkOK);
    cancel->SetKind(TBitBtnKind::bkCancel);
    EXPECT_TRUE(ok->Default());
    EXPECT_TRUE(cancel->Cancel());
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_FALSE(ok->Glyph().Empty());
    // The hook is run with the form being shown modally and presses Escape on it. That works the
    // cancel button, whose result ShowModal returns.
    TModalHook previous = Application().SetModalHook([](TCustomForm& modal) { test::KeyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    Application().SetModalHook(previous);
}

TEST_F(ControlsTest, GlyphStripsCountTheirSquareImages)
{
    auto* button = Add<TSpeedButton>(10, 10);
    // The strip is 64 wide and 16 high: 64 / 16 = 4 images.
    TBitmap strip(64, 16);
    button->SetGlyph(&strip);
    EXPECT_EQ(button->NumGlyphs(), 4);
    TBitmap odd(19, 14);
    // 19 isn't a multiple of 14, so no count can be taken from the size.
    button->SetGlyph(&odd);
    EXPECT_EQ(button->NumGlyphs(), 4) << "not a strip of squares: the count stays";
    // The count stays within 1 to 4: asking for 9 ends with 4, asking for 0 with 1.
    button->SetNumGlyphs(9);
    EXPECT_EQ(button->NumGlyphs(), 4);
    button->SetNumGlyphs(0);
    EXPECT_EQ(button->NumGlyphs(), 1);
}

TEST_F(ControlsTest, SpeedButtonDrawsTheImageOfItsStateOnTheFace)
{
    auto* button = Add<TSpeedButton>(10, 10);
    button->SetBounds(10, 10, 40, 40);
    // Two images of 16 by 16, both olive with a square from 4 to 12 in the middle: red in the
    // first, blue in the second, where x = 20 is 16 + 4. Olive is the transparent colour.
    TBitmap strip(32, 16);
    strip.Canvas().Brush().SetColor(clOlive);
    strip.Canvas().FillRect(Bounds(0, 0, 32, 16));
    strip.Canvas().Brush().SetColor(clRed);
    strip.Canvas().FillRect(Bounds(4, 4, 8, 8));
    strip.Canvas().Brush().SetColor(clBlue);
    strip.Canvas().FillRect(Bounds(20, 4, 8, 8));
    button->SetGlyph(&strip);
    ASSERT_EQ(button->NumGlyphs(), 2);
    form->Show();
    auto image = form->GetFormImage();
    // The button starts at 10 and is 40 wide, so its centre is at 30 and a 16-pixel image begins
    // at 10 + 12 = 22. The centre is point 8 of the image, inside the coloured square; point 1,
    // checked next, lies in the olive border.
    TPoint centre{10 + 20, 10 + 20};
    EXPECT_EQ(image->Image().Pixel(centre.X, centre.Y), clRed);
    EXPECT_NE(image->Image().Pixel(10 + 12 + 1, 10 + 12 + 1), clOlive) << "the transparent colour became the face";
    button->SetEnabled(false);
    image = form->GetFormImage();
    EXPECT_EQ(image->Image().Pixel(centre.X, centre.Y), clBlue) << "the second image is the disabled one";
}

// Buttons with the same non-zero group index release one another. The second click on b leaves it
// down but still raises OnClick, which makes two clicks.
TEST_F(ControlsTest, SpeedButtonsOfAGroupStayDownOneAtATime)
{
    auto* a = Add<TSpeedButton>(10, 10);
    auto* b = Add<TSpeedButton>(40, 10);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    int clicks = 0;
    b->OnClick = [&clicks](TObject*) { ++clicks; };
    form->Show();
    test::MouseClick(*a);
    EXPECT_TRUE(a->Down());
    test::MouseClick(*b);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    test::MouseClick(*b);
    EXPECT_TRUE(b->Down()) << "without AllowAllUp one stays down";
    EXPECT_EQ(clicks, 2);
}

// The mouse, an arrow key and an accelerator each change the choice and raise OnClick once, hence
// 3.
TEST_F(ControlsTest, RadioGroupChoosesByClickAndArrows)
{
    auto* group = Add<TRadioGroup>(10, 10);
    group->SetBounds(10, 10, 150, 100);
    group->Items().Add("&First");
    group->Items().Add("Second");
    group->Items().Add("Third");
    int clicks = 0;
    group->OnClick = [&clicks](TObject*) { ++clicks; };
    form->Show();
    TRect second = group->ItemRect(1);
    test::MouseClick(*group, QPoint(second.Left + 5, second.Top + second.Height() / 2));
    EXPECT_EQ(group->ItemIndex(), 1);
    test::KeyClick(*form, Qt::Key_Down);
    EXPECT_EQ(group->ItemIndex(), 2);
    test::KeyClick(*form, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, ListBoxChoosesAndDrawsItsOwnerDrawnItems)
{
    auto* list = Add<TListBox>(10, 10);
    list->Items().Add("alpha");
    list->Items().Add("beta");
    list->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    std::vector<int> drawn;
    list->OnDrawItem = [&drawn](TWinControl*, int index, TRect, TOwnerDrawState) { drawn.push_back(index); };
    form->Show();
    TRect beta = list->ItemRect(1);
    test::MouseClick(*list, QPoint(beta.Left + 5, beta.Top + 3));
    EXPECT_EQ(list->ItemIndex(), 1);
    test::KeyClick(*form, Qt::Key_Up);
    EXPECT_EQ(list->ItemIndex(), 0);
    // Painting calls the handler for the items shown. The check asks only that item 1 is among
    // them, so extra or repeated draws do no harm.
    form->GetFormImage();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 1), drawn.end());
}

TEST_F(ControlsTest, ComboBoxDropsDownAndTakesTheChoice)
{
    auto* combo = Add<TComboBox>(10, 10);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->Items().Add("Y");
    combo->Items().Add("N");
    int changes = 0;
    combo->OnChange = [&changes](TObject*) { ++changes; };
    form->Show();
    // While the list is closed, Down changes the choice at once: from nothing to "Y", the first
    // change.
    test::KeyClick(*form, Qt::Key_Down);
    EXPECT_EQ(combo->Text(), "Y");
    test::KeyClick(*form, Qt::Key_F4);
    ASSERT_TRUE(combo->DroppedDown());
    // With the list open, Down and Return together count as one change, which brings the total to
    // 2.
    test::KeyClick(*form, Qt::Key_Down);
    test::KeyClick(*form, Qt::Key_Return);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "N");
    EXPECT_EQ(changes, 2);
}

TEST_F(ControlsTest, OwnerDrawnComboBoxDrawsItsListItemsToo)
{
    auto* combo = Add<TComboBox>(10, 10);
    combo->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
    combo->Items().Add("one");
    combo->Items().Add("two");
    combo->SetItemIndex(0);
    std::vector<int> drawn;
    // The list's items come through the same handler, with the combo box as the control and its
    // canvas to draw on, so one handler serves both the closed box and the open list.
    combo->OnDrawItem = [&](TWinControl* control, int index, TRect rect, TOwnerDrawState) {
        EXPECT_EQ(control, combo);
        drawn.push_back(index);
        combo->Canvas().FillRect(rect);
    };
    form->Show();
    form->GetFormImage();
    // Closed, the box draws its chosen item only.
    EXPECT_EQ(drawn, (std::vector<int>{0}));
    combo->SetDroppedDown(true);
    ASSERT_NE(combo->DropDownList(), nullptr);
    drawn.clear();
    // Called to make the list paint itself; the count is of no interest. The record was cleared
    // just before, so it holds only what this painting drew.
    test::CountPixelsNot(*combo->DropDownList(), clWindow, Bounds(0, 0, 10, 10));
    EXPECT_EQ(drawn, (std::vector<int>{0, 1}));
    combo->SetDroppedDown(false);
}

// Pages and tabs are numbered apart. With the middle page's tab hidden, page 2 sits on tab 1, and
// the hidden page has tab index -1 though it still counts as a page.
TEST_F(ControlsTest, PageControlCountsTabsOverVisiblePagesOnly)
{
    auto* pages = Add<TPageControl>(10, 10);
    std::vector<TTabSheet*> sheets;
    for (const char* caption : {"&General", "Hidden", "&Third"}) {
        auto* sheet = new TTabSheet(form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    sheets[1]->SetTabVisible(false);
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(pages->TabCount(), 2);
    EXPECT_EQ(pages->PageOfTab(1), sheets[2]);
    EXPECT_EQ(sheets[2]->TabIndex(), 1);
    EXPECT_EQ(sheets[1]->TabIndex(), -1);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);

    std::vector<std::pair<int, bool>> drawnTabs;
    pages->SetOwnerDraw(true);
    pages->OnDrawTab = [&drawnTabs](TObject*, int tab, TRect, bool active) { drawnTabs.push_back({tab, active}); };
    int changes = 0;
    pages->OnChange = [&changes](TObject*) { ++changes; };
    form->Show();
    form->GetFormImage();
    // The active tab is drawn last, after the others. The number passed is the tab's, so 1 means
    // "&Third" here, not the hidden page.
    EXPECT_EQ(drawnTabs, (std::vector<std::pair<int, bool>>{{1, false}, {0, true}}));

    TRect third = pages->TabRect(1);
    test::MouseClick(*pages, QPoint(third.Left + 4, third.Top + 4));
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    EXPECT_TRUE(sheets[2]->Visible());
    EXPECT_FALSE(sheets[0]->Visible());
    test::KeyClick(*form, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    // The click and the accelerator make the two changes.
    EXPECT_EQ(changes, 2);
}

// Tab goes from the page control to the edit on its active page, and only then to the control that
// follows the page control on the form.
TEST_F(ControlsTest, TabOrderRunsIntoContainersAndPages)
{
    auto* pages = Add<TPageControl>(10, 10);
    auto* sheet = new TTabSheet(form);
    sheet->SetPageControl(pages);
    auto* inner = new TEdit(form);
    inner->SetParent(sheet);
    auto* after = Add<TEdit>(10, 250);
    form->Show();
    EXPECT_TRUE(pages->Focused());
    test::KeyClick(*form, Qt::Key_Tab);
    EXPECT_TRUE(inner->Focused());
    test::KeyClick(*form, Qt::Key_Tab);
    EXPECT_TRUE(after->Focused());
}

// The label must drop its reference when the edit is freed, or it would go on pointing at a dead
// control.
TEST_F(ControlsTest, LabelForgetsAFreedFocusControl)
{
    auto* edit = Add<TEdit>(10, 10);
    auto* label = Add<TLabel>(10, 40);
    label->SetFocusControl(edit);
    delete edit;
    EXPECT_EQ(label->FocusControl(), nullptr);
}

} // namespace
} // namespace plat
