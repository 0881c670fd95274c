/*
 * Binds a check box to one record and checks the traffic both ways: field text becomes a state
 * through two value lists, and a user's click becomes field text again. A click only leaves a
 * pending value in the box; posting the dataset or leaving the box writes it to the field, and
 * Escape drops it. The fixture starts with a null FLAG, and its click log separates real clicks
 * from states that merely follow the field.
 */
#include "controls/FDbChkBox.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Edit.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qvx {
namespace {

using namespace plat;
using State = TCheckBoxState;

// One record of a Y/N text field FLAG and a Boolean field DONE, bound to a
// check box that notes its clicks.
class FDbCheckBoxTest : public test::FormFixtureBase, public ::testing::Test {
protected:
    FDbCheckBoxTest()
    {
        cds = new TClientDataSet(form);
        cds->FieldDefs().Add("FLAG", ftString, 5);
        cds->FieldDefs().Add("DONE", ftBoolean);
        cds->CreateDataSet();
        // The single record is posted empty, so both fields begin null and the dataset rests in
        // browse state.
        cds->Append();
        cds->Post();
        source = new TDataSource(form);
        source->SetDataSet(cds);
        box = Add<TFDbCheckBox>("chkFlag", 10, 10);
        box->OnClick = [this](TObject*) { log.push_back("click"); };
        other = Add<TEdit>("edtOther", 10, 40);
        box->SetDataSource(source);
        box->SetDataField("FLAG");
    }

    // Stores a value in the record as the dataset's own change.
    void Store(const char* field, const Variant& value)
    {
        // The full Edit to Post cycle returns the dataset to browse, so a later change to dsEdit
        // can only come from the box.
        cds->Edit();
        cds->FieldByName(field)->SetValue(value);
        cds->Post();
    }

    Variant Stored(const char* field) { return cds->FieldByName(field)->Value(); }

    void ShowFocused()
    {
        form->Show();
        // Keys are sent to the form and reach the box only while it has the focus.
        box->SetFocus();
    }

    TClientDataSet* cds = nullptr;
    TDataSource* source = nullptr;
    TFDbCheckBox* box = nullptr;
    TEdit* other = nullptr;
    std::vector<std::string> log;
};

TEST_F(FDbCheckBoxTest, TheFieldTextPicksTheStateThroughTheValueLists)
{
    struct Case {
        std::optional<std::string> stored;
        const char* checked;
        const char* unchecked;
        State expected;
    };
    // A null shows as unchecked and "y" matches "Y", so case is ignored. Lists are split at
    // semicolons and blanks around an item don't count: "Y; Yes" accepts "Yes". Text found in
    // neither list is grayed, which is also why "Y" against two empty lists ends grayed.
    const Case cases[] = {
        {std::nullopt, "Y", "N", State::cbUnchecked},
        {"Y", "Y", "N", State::cbChecked},
        {"y", "Y", "N", State::cbChecked},
        {"N", "Y", "N", State::cbUnchecked},
        {"Yes", "Y", "N", State::cbGrayed},
        {"Yes", "Y; Yes", "N", State::cbChecked},
        {"0", "Y", "N;0", State::cbUnchecked},
        {"Y", "", "", State::cbGrayed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(null)") + " with " + c.checked + " / " + c.unchecked);
        box->SetValueChecked(c.checked);
        box->SetValueUnchecked(c.unchecked);
        Store("FLAG", c.stored ? Variant(*c.stored) : Variant::Null());
        EXPECT_EQ(box->State(), c.expected);
    }
    EXPECT_TRUE(log.empty()) << "showing the field fires no click";
}

TEST_F(FDbCheckBoxTest, ABooleanFieldShowsAndTakesItsValue)
{
    box->SetDataField("DONE");
    Store("DONE", true);
    EXPECT_TRUE(box->Checked());
    ShowFocused();
    plat::test::KeyClick(*form, Qt::Key_Space);
    // The post collects the pending value: true was shown, Space turned it off, and false is
    // stored.
    cds->Post();
    EXPECT_EQ(Stored("DONE"), Variant(false));
}

TEST_F(FDbCheckBoxTest, ClickingWritesTheFirstItemOfTheMatchingList)
{
    // Two items are listed to show which one is written: unchecking later stores "N", not "0".
    box->SetValueUnchecked("N; 0");
    EXPECT_EQ(box->State(), State::cbUnchecked) << "a null field";
    form->Show();
    plat::test::MouseClick(*box, QPoint(8, 8));
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(box->Focused()) << "a click takes the focus";
    // The click itself put the dataset into edit state; the test never calls Edit.
    EXPECT_EQ(cds->State(), dsEdit);
    cds->Post();
    EXPECT_EQ(Stored("FLAG"), Variant("Y"));
    plat::test::MouseClick(*box, QPoint(8, 8));
    cds->Post();
    EXPECT_EQ(Stored("FLAG"), Variant("N"));
    EXPECT_EQ(log, (std::vector<std::string>{"click", "click"}));
}

TEST_F(FDbCheckBoxTest, AGrayedBoxGoesToCheckedAndTheGrayedStateClearsTheField)
{
    // "?" is in neither list, which gives the grayed start.
    Store("FLAG", "?");
    ASSERT_EQ(box->State(), State::cbGrayed);
    ShowFocused();
    plat::test::KeyClick(*form, Qt::Key_Space);
    EXPECT_EQ(box->State(), State::cbChecked);
    cds->Post();
    EXPECT_EQ(Stored("FLAG"), Variant("Y"));

    box->SetAllowGrayed(true);
    // The box is checked at this point, so the first press unchecks it and the second reaches
    // grayed, a state that is stored as null.
    plat::test::KeyClick(*form, Qt::Key_Space);
    plat::test::KeyClick(*form, Qt::Key_Space);
    EXPECT_EQ(box->State(), State::cbGrayed) << "checked, unchecked, then grayed";
    cds->Post();
    EXPECT_TRUE(Stored("FLAG").IsClear());
}

TEST_F(FDbCheckBoxTest, AReadOnlyBindingLeavesTheStateButStillClicks)
{
    struct Case {
        const char* name;
        bool dataSetReadOnly;
        bool bindingReadOnly;
        bool autoEdit;
    };
    // Each row puts up exactly one obstacle. All three settings are assigned in every round, so
    // none carries over from the round before.
    for (const Case& c : {Case{"read-only dataset", true, false, true}, Case{"read-only binding", false, true, true},
                          Case{"AutoEdit off", false, false, false}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        cds->SetReadOnly(c.dataSetReadOnly);
        box->SetReadOnly(c.bindingReadOnly);
        source->SetAutoEdit(c.autoEdit);
        ShowFocused();
        plat::test::KeyClick(*form, Qt::Key_Space);
        // The null field keeps the box unchecked, and the dataset never enters edit state, though
        // OnClick still fires.
        EXPECT_EQ(box->State(), State::cbUnchecked);
        EXPECT_EQ(cds->State(), dsBrowse);
        EXPECT_EQ(log, std::vector<std::string>{"click"});
    }
}

TEST_F(FDbCheckBoxTest, EscapeShowsTheFieldAgain)
{
    Store("FLAG", "N");
    ShowFocused();
    plat::test::KeyClick(*form, Qt::Key_Space);
    EXPECT_TRUE(box->Checked());
    plat::test::KeyClick(*form, Qt::Key_Escape);
    EXPECT_FALSE(box->Checked());
    // Had the pending "Y" survived Escape, this post would have written it.
    cds->Post();
    EXPECT_EQ(Stored("FLAG"), Variant("N")) << "nothing was pending after Escape";
}

TEST_F(FDbCheckBoxTest, LeavingWritesTheValueAndAFieldErrorKeepsTheFocus)
{
    ShowFocused();
    plat::test::KeyClick(*form, Qt::Key_Space);
    plat::test::KeyClick(*form, Qt::Key_Tab);
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(Stored("FLAG"), Variant("Y")) << "written into the record on exit, before the post";

    // From here on, any value written to FLAG is refused. The next Space unchecks the box, so Tab
    // tries to write "N"; the error is shown, the focus stays and the record keeps "Y".
    cds->FieldByName("FLAG")->OnValidate = [](TField*) { throw EDatabaseError("refused"); };
    box->SetFocus();
    plat::test::KeyClick(*form, Qt::Key_Space);
    test::DialogRecorder dialogs;
    plat::test::KeyClick(*form, Qt::Key_Tab);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"refused"});
    EXPECT_TRUE(box->Focused());
    EXPECT_EQ(Stored("FLAG"), Variant("Y"));
}

TEST_F(FDbCheckBoxTest, AutoCaptionTakesTheDisplayLabelOnlyWhenSet)
{
    box->SetCaption("&Flag");
    // While AutoCaption is off a new display label leaves the caption alone; switching it on
    // fetches the label at once.
    cds->FieldByName("FLAG")->SetDisplayLabel("Closed");
    EXPECT_EQ(box->Caption(), "&Flag");
    box->SetAutoCaption(true);
    EXPECT_EQ(box->Caption(), "Closed");
    box->SetAutoCaption(false);
    EXPECT_FALSE(box->AutoCaption());
}

TEST_F(FDbCheckBoxTest, RemovingTheDataSourceClearsIt)
{
    EXPECT_EQ(GetDataLink(box), &box->DataLink());
    // The box must drop its reference when the source is destroyed first, otherwise DataSource()
    // would return a dangling pointer.
    delete source;
    EXPECT_EQ(box->DataSource(), nullptr);
    EXPECT_EQ(box->Field(), nullptr);
}

} // namespace
} // namespace qvx
