/*
 * Checks how the data-aware controls and a client dataset act on each other, in both directions.
 * Each fixture test binds controls through one shared data source, moves or edits the dataset and
 * reads the controls, or sends keys and clicks and reads the field. Typed text stays in the
 * control until the focus leaves or the record is posted, so the tests look at the control, the
 * dataset state and the field separately. A modal hook answers dialogs and records their captions,
 * which keeps the tests from waiting for a user. The last test needs no form and looks only at
 * class registration.
 */
#include "platform/ui/dbctrls/DBCheckBox.h"
#include "platform/db/DataSource.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/dbctrls/DBComboBox.h"
#include "platform/ui/dbctrls/DBEdit.h"
#include "platform/ui/dbctrls/DBNavigator.h"
#include "platform/ui/dbctrls/DBRadioGroup.h"
#include "platform/ui/dbctrls/DbControlClasses.h"
#include "platform/ui/dbctrls/WwDBGrid.h"
#include "tests/platform/db/DbFixture.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace plat::test {
namespace {

// A shown form bound to the fixture's client dataset (positioned on "apple",
// ID 1, GRP "B", QTY 1.5); error dialogs are answered with OK and noted.
class DbControlsTest : public DbFixture {
protected:
    // SetModalHook returns the hook it replaces, which the destructor puts back. m_previousHook is
    // declared last, so dialogs is already constructed when the hook that fills it is installed.
    DbControlsTest()
        : m_previousHook(Application().SetModalHook([this](TCustomForm& dialog) {
            dialogs.push_back(dialog.Caption());
            ClickButton(dialog, "OK");
        }))
    {
        source = new TDataSource(&module);
        source->SetDataSet(cds);
        form = new TForm(nullptr);
        form->SetBounds(10, 10, 400, 300);
        cds->Open();
    }
    ~DbControlsTest() override
    {
        // The form goes first, while the source and dataset its controls are bound to still exist.
        // The queue is then emptied before the hook is given back, so a dialog raised up to that
        // point is still answered here.
        form->Free();
        Application().ProcessMessages();
        Application().SetModalHook(std::move(m_previousHook));
    }

    // Setup runs before the control is bound (lists of choices).
    template <class T>
    T* Add(const char* field, int top, std::function<void(T&)> setup = nullptr)
    {
        auto* control = new T(form);
        // The name joins field and position, for example "cNAME10", so two controls on the same
        // field differ as long as their tops differ.
        control->SetName(std::string("c") + field + std::to_string(top));
        control->SetParent(form);
        control->SetBounds(10, top, 150, 21);
        if (setup)
            setup(*control);
        // Binding comes after setup, so the first value shown already finds its list of choices.
        control->SetDataSource(source);
        control->SetDataField(field);
        return control;
    }

    // Shows the form with the control focused.
    void Focus(TWinControl& control)
    {
        // The form is shown first because a control in a hidden window cannot take the focus. A
        // failed assertion here leaves only this helper, not the calling test.
        form->Show();
        control.SetFocus();
        ASSERT_TRUE(control.Focused());
    }

    TField& Field(const char* name) { return *cds->FieldByName(name); }

    // Gives the choices A, B and C the indexes 0, 1 and 2, so the first record's "B" is index 1.
    static void ListOfGroups(TDBComboBox& combo)
    {
        combo.SetStyle(TComboBoxStyle::csDropDownList);
        combo.Items().SetText("A\nB\nC\n");
    }

    TDataSource* source = nullptr;
    TForm* form = nullptr;
    std::vector<std::string> dialogs;

private:
    TModalHook m_previousHook;
};

TEST_F(DbControlsTest, EditShowsTheFieldAndFollowsTheCursor)
{
    auto* edit = Add<TDBEdit>("NAME", 10);
    EXPECT_EQ(edit->Text(), "apple");
    EXPECT_EQ(edit->MaxLength(), 10) << "a string field limits the bytes typed";
    cds->Next();
    EXPECT_EQ(edit->Text(), "pear");
    EXPECT_EQ(GetDataLink(edit), &edit->DataLink());
    // Closing the dataset takes the record away but not the binding; the edit then shows an empty
    // text.
    cds->Close();
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(DbControlsTest, TypingEditsTheRecordAndLeavingWritesTheField)
{
    auto* edit = Add<TDBEdit>("NAME", 10);
    // The second edit exists to give Tab somewhere to go, since leaving the first one is what
    // writes its text.
    auto* other = Add<TDBEdit>("GRP", 40);
    Focus(*edit);
    // End puts the caret behind "apple", so the "s" is appended. Without it the typed text would
    // replace the old one, as "kiwi" does in the Escape test. Keys are sent to the form and reach
    // the control that has the focus.
    KeyClick(*form, Qt::Key_End);
    TypeText(*form, "s");
    EXPECT_EQ(cds->State(), dsEdit) << "AutoEdit puts the browsing dataset into edit state";
    EXPECT_EQ(edit->Text(), "apples");
    EXPECT_EQ(Field("NAME").AsString(), "apple") << "the field is written when the focus leaves";
    KeyClick(*form, Qt::Key_Tab);
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(Field("NAME").AsString(), "apples");
    cds->Post();
    EXPECT_EQ(cds->ChangeCount(), 1);
}

TEST_F(DbControlsTest, EditRefusesTypingWithoutAutoEditOrOnAReadOnlyBinding)
{
    struct Case {
        const char* name;
        bool autoEdit;
        bool readOnly;
    };
    // Each case has one reason to refuse: first the source's AutoEdit is off while the binding is
    // writable, then AutoEdit is on and the binding is read-only.
    for (const Case& c : {Case{"AutoEdit off", false, false}, Case{"read-only binding", true, true}}) {
        SCOPED_TRACE(c.name);
        source->SetAutoEdit(c.autoEdit);
        auto* edit = Add<TDBEdit>("NAME", 10);
        edit->SetReadOnly(c.readOnly);
        Focus(*edit);
        TypeText(*form, "xy");
        // Delete changes text without typing a character, so it is checked besides the letters.
        KeyClick(*form, Qt::Key_Delete);
        EXPECT_EQ(cds->State(), dsBrowse);
        EXPECT_EQ(edit->Text(), "apple");
        form->Hide();
        // Both passes build a control named "cNAME10" at the same place on the same form, so the
        // first one has to go before the second is made.
        delete edit;
    }
}

TEST_F(DbControlsTest, EscapeShowsTheFieldAgain)
{
    auto* edit = Add<TDBEdit>("NAME", 10);
    Focus(*edit);
    TypeText(*form, "kiwi");
    EXPECT_EQ(edit->Text(), "kiwi");
    KeyClick(*form, Qt::Key_Escape);
    EXPECT_EQ(edit->Text(), "apple");
    // Tab would write a pending text, so a field that still holds "apple" shows that Escape
    // dropped the edit and did not merely redraw it.
    KeyClick(*form, Qt::Key_Tab);
    EXPECT_EQ(Field("NAME").AsString(), "apple") << "nothing is pending after Escape";
}

TEST_F(DbControlsTest, ATextTheFieldCannotTakeKeepsTheFocusAndTheStoredValue)
{
    auto* qty = Add<TDBEdit>("QTY", 10);
    auto* name = Add<TDBEdit>("NAME", 40);
    Focus(*qty);
    // Each character of "1..2" may occur in a number, so typing lets it through; only converting
    // the whole text fails. The "x" below is refused on its own.
    TypeText(*form, "1..2");
    EXPECT_EQ(qty->Text(), "1..2");
    TypeText(*form, "x");
    EXPECT_EQ(qty->Text(), "1..2") << "a character the field never takes is refused at once";
    KeyClick(*form, Qt::Key_Tab);
    EXPECT_EQ(dialogs.size(), 1u) << "the conversion error is reported";
    EXPECT_TRUE(qty->Focused());
    EXPECT_FALSE(name->Focused());
    EXPECT_DOUBLE_EQ(Field("QTY").AsFloat(), 1.5);
    // Post also writes pending text, so it meets the same conversion error as Tab did. The field
    // keeps 1.5 both times.
    EXPECT_THROW(cds->Post(), EConvertError) << "the pending text still stops the post";
    EXPECT_DOUBLE_EQ(Field("QTY").AsFloat(), 1.5);
}

TEST_F(DbControlsTest, RemovingTheDataSourceUnbindsTheControls)
{
    auto* edit = Add<TDBEdit>("NAME", 10);
    auto* box = Add<TDBCheckBox>("GRP", 40);
    // Deleted while both controls are still bound to it. The destructor frees only the form, so
    // the source is not touched again.
    delete source;
    EXPECT_EQ(edit->DataSource(), nullptr);
    EXPECT_EQ(box->DataSource(), nullptr);
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(DbControlsTest, CheckBoxMapsTheValueListsAndWritesThroughTheLink)
{
    auto* box = Add<TDBCheckBox>("GRP", 10);
    // Items are separated by semicolons and the blank before "X" does not count. The first
    // record's "B" clears the box, and the next record's value is in this list and ticks it.
    box->SetValueChecked("A; X");
    box->SetValueUnchecked("B");
    EXPECT_EQ(box->State(), TCheckBoxState::cbUnchecked);
    cds->Next();
    EXPECT_EQ(box->State(), TCheckBoxState::cbChecked);
    cds->Last();
    EXPECT_EQ(box->State(), TCheckBoxState::cbGrayed) << "C is in neither list";
    cds->First();
    Focus(*box);
    KeyClick(*form, Qt::Key_Space);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(cds->State(), dsEdit);
    cds->Post();
    EXPECT_EQ(Field("GRP").AsString(), "A") << "the first item of ValueChecked is written";
    // Space unticks the box again after the post; Escape then takes the tick from the stored "A".
    KeyClick(*form, Qt::Key_Space);
    KeyClick(*form, Qt::Key_Escape);
    EXPECT_TRUE(box->Checked()) << "Escape shows the field again";
}

TEST_F(DbControlsTest, ChoicesOfAReadOnlyBindingAreRefused)
{
    auto* box = Add<TDBCheckBox>("GRP", 10);
    box->SetValueChecked("A");
    box->SetValueUnchecked("B");
    auto* combo = Add<TDBComboBox>("GRP", 40, ListOfGroups);
    auto* group = Add<TDBRadioGroup>("GRP", 70, [](TDBRadioGroup& g) {
        g.SetHeight(90);
        g.Items().SetText("Alpha\nBeta\nGamma\n");
        g.Values().SetText("A\nB\nC\n");
    });
    // The element type is spelled out because three different control classes are handled through
    // their common base.
    for (TDataBinding* binding : std::vector<TDataBinding*>{box, combo, group})
        binding->SetReadOnly(true);
    // The dataset is put into edit state by hand, so only the read-only bindings are left to
    // refuse the input. Otherwise Space would tick the box, Down would choose "C" and the click
    // would choose "Gamma".
    cds->Edit();
    Focus(*box);
    KeyClick(*form, Qt::Key_Space);
    combo->SetFocus();
    KeyClick(*form, Qt::Key_Down);
    MouseClick(*group, QPoint(30, group->ItemRect(2).Top + 5));
    EXPECT_EQ(box->State(), TCheckBoxState::cbUnchecked);
    EXPECT_EQ(combo->Text(), "B");
    EXPECT_EQ(group->ItemIndex(), 1);
    cds->Post();
    EXPECT_EQ(Field("GRP").AsString(), "B");
}

TEST_F(DbControlsTest, ComboBoxChoiceIsWrittenOnPost)
{
    auto* combo = Add<TDBComboBox>("GRP", 10, ListOfGroups);
    EXPECT_EQ(combo->ItemIndex(), 1);
    // The record still holds "B"; only its place in the list moves, from index 1 to index 0.
    combo->Items().SetText("B\nA\nC\n");
    EXPECT_EQ(combo->ItemIndex(), 0) << "new items show the field again";
    combo->Items().SetText("A\nB\nC\n");
    Focus(*combo);
    KeyClick(*form, Qt::Key_Down);
    EXPECT_EQ(combo->Text(), "C");
    EXPECT_EQ(cds->State(), dsEdit);
    cds->Post();
    EXPECT_EQ(Field("GRP").AsString(), "C");
}

TEST_F(DbControlsTest, RadioGroupChoosesByValuesAndWritesTheClickedOne)
{
    auto* group = Add<TDBRadioGroup>("GRP", 10, [](TDBRadioGroup& g) {
        g.SetHeight(90);
        g.Items().SetText("Alpha\nBeta\nGamma\n");
        // Two values for three buttons: "B" is found at index 1, while the third button can only
        // match its caption "Gamma". The last record's "C" therefore selects nothing until "C" is
        // added as the third value.
        g.Values().SetText("A\nB\n");
    });
    EXPECT_EQ(group->ItemIndex(), 1);
    cds->Last();
    EXPECT_EQ(group->ItemIndex(), -1) << "C: button 3 has no value and stands for its caption";
    group->Values().Add("C");
    EXPECT_EQ(group->ItemIndex(), 2) << "a new value shows the field again";
    cds->First();
    Focus(*group);
    MouseClick(*group, QPoint(30, group->ItemRect(0).Top + 5));
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(group->Value(), "A");
    cds->Post();
    EXPECT_EQ(Field("GRP").AsString(), "A");
}

TEST_F(DbControlsTest, GridSelectsAFieldAndMovesTheCursor)
{
    auto* grid = new TwwDBGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 380, 200);
    grid->SetDataSource(source);
    // The extra column and row come before the data, so cell indexes are one higher than field
    // indexes: QTY has SelectedIndex 3 but sits in column 4.
    EXPECT_EQ(grid->ColCount(), 1 + cds->FieldCount());
    EXPECT_EQ(grid->RowCount(), 1 + cds->RecordCount());
    EXPECT_EQ(grid->SelectedField(), &Field("ID"));
    Focus(*grid);
    KeyClick(*form, Qt::Key_Right);
    EXPECT_EQ(grid->SelectedField(), &Field("NAME"));
    KeyClick(*form, Qt::Key_Down);
    EXPECT_EQ(Field("NAME").AsString(), "pear");
    // Column 3 is the third field, GRP, and row 4 the fourth record, "kiwi". One click thus has to
    // move both the field selection and the dataset's cursor.
    TRect cell = grid->CellRect(3, 4);
    MouseClick(*grid, QPoint(cell.Left + 3, cell.Top + 3));
    EXPECT_EQ(grid->SelectedField(), &Field("GRP"));
    EXPECT_EQ(Field("NAME").AsString(), "kiwi");
    cds->First();
    EXPECT_EQ(grid->Row(), 1) << "the grid follows the dataset";
    grid->SetSelectedField(&Field("QTY"));
    EXPECT_EQ(grid->SelectedIndex(), 3);
    EXPECT_EQ(GetDataLink(grid)->DataSource(), source);
}

TEST_F(DbControlsTest, NavigatorHintsAndButtons)
{
    auto* navigator = new TDBNavigator(form);
    navigator->SetParent(form);
    navigator->SetDataSource(source);
    navigator->Hints().SetText("\nBack\n");
    EXPECT_EQ(navigator->ButtonHint(TNavigateBtn::nbFirst), "First record") << "an empty line keeps the built-in hint";
    EXPECT_EQ(navigator->ButtonHint(TNavigateBtn::nbPrior), "Back");
    EXPECT_EQ(navigator->ButtonHint(TNavigateBtn::nbRefresh), "Refresh data");
    EXPECT_FALSE(navigator->ButtonEnabled(TNavigateBtn::nbPrior)) << "on the first record";
    EXPECT_FALSE(navigator->ButtonEnabled(TNavigateBtn::nbPost));
    form->Show();
    TRect next = navigator->ButtonRect(TNavigateBtn::nbNext);
    MouseClick(*navigator, QPoint(next.Left + 3, next.Top + 3));
    EXPECT_EQ(Field("NAME").AsString(), "pear");
    navigator->SetVisibleButtons({TNavigateBtn::nbDelete});
    EXPECT_EQ(navigator->ButtonRect(TNavigateBtn::nbNext), TRect{});
    // The rectangle is asked for after the visible set has changed, because the layout changed
    // with it; a hidden button has an empty one.
    TRect del = navigator->ButtonRect(TNavigateBtn::nbDelete);
    MouseClick(*navigator, QPoint(del.Left + 3, del.Top + 3));
    // The hook answers the question with OK, so the delete goes through and four records remain.
    EXPECT_EQ(dialogs.size(), 1u) << "deleting asks first";
    EXPECT_EQ(cds->RecordCount(), 4);
}

TEST(DbControlClassesTest, FormResourcesFindTheDataAwareControlsByName)
{
    // Registration must come before the lookups, which find a class by the name a form resource
    // uses.
    RegisterDbControlClasses();
    for (const char* name : {"TDBEdit", "TDBCheckBox", "TDBComboBox", "TDBRadioGroup", "TwwDBGrid", "TDBNavigator"})
        EXPECT_NE(GetClass(name), nullptr) << name;
    EXPECT_TRUE(TwwDBGrid::StaticClass().InheritsFrom(TwwCustomDBGrid::StaticClass()));
    EXPECT_TRUE(TwwDBGrid::StaticClass().InheritsFrom(TCustomGrid::StaticClass()));
}

} // namespace
} // namespace plat::test
