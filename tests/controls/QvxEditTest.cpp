/*
 * Checks a data-bound edit that brings its own label and lookup button. Both parts are owned by
 * the edit but sit beside it on the same parent, so the edit has to carry its position, parent,
 * enabled and visible state over to them. A click on the button goes either to OnDialog or as a
 * lookup request to the form, which records it. The parts may also be deleted separately, and the
 * edit must go on working without them.
 */
#include "controls/QvxEdit.h"

#ifndef QVX_LINE7

#include "controls/GSpdBtn.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookupLogForm.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx {
namespace {

using namespace plat;

// A labelled edit with button at (120, 40), 100 x 21, whose label is 60 x 13.
class QvxEditTest : public test::FormFixtureBase, public ::testing::Test {
protected:
    QvxEditTest()
        : FormFixtureBase(new test::TLookupLogForm(nullptr))
    {
        edit = Add<TQvBtnDBEdit>("edtCode", 0, 0);
        // Automatic sizing is turned off first, since it could replace the fixed 60 x 13 on which
        // the positions in the tests are based.
        edit->EditLabel()->SetAutoSize(false);
        edit->EditLabel()->SetBounds(0, 0, 60, 13);
        edit->SetBounds(120, 40, 100, 21);
    }

    TRect LabelBounds() const { return edit->EditLabel()->BoundsRect(); }
    TRect ButtonBounds() const { return edit->Button()->BoundsRect(); }

    const std::vector<std::string>& Lookups() const { return static_cast<test::TLookupLogForm*>(form)->Lookups; }

    std::vector<std::string> log;
    TQvBtnDBEdit* edit = nullptr;
};

TEST_F(QvxEditTest, CarriesALabelAndALookupButton)
{
    TLabel* label = edit->EditLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Name(), "EditLabel");
    EXPECT_EQ(label->Owner(), edit);
    EXPECT_EQ(label->FocusControl(), edit);
    // The label's parent is the form and not the edit, so moving the edit doesn't move the label
    // by itself.
    EXPECT_EQ(label->Parent(), form);
    EXPECT_EQ(edit->LabelPosition(), TLabelPosition::lpLeft);
    EXPECT_EQ(edit->LabelSpacing(), 4);
    TGSpeedButton* button = edit->Button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Name(), "F2Button");
    EXPECT_EQ(button->Owner(), edit);
    EXPECT_EQ(button->Parent(), form);
    EXPECT_TRUE(button->Flat());
    EXPECT_EQ(button->GlyphIndex(), 8);
    EXPECT_EQ(edit->ButtonSpacing(), 2);
}

TEST_F(QvxEditTest, PlacesTheLabelOnTheChosenSideAndTheButtonAtTheRight)
{
    struct Case {
        TLabelPosition position;
        TPoint at;
    };
    // With spacing 4, left is 120 - 4 - 60 = 56 and right is 120 + 100 + 4 = 224, both centred at
    // 40 + (21 - 13) / 2 = 44. Above gives 40 - 4 - 13 = 23 and below 40 + 21 + 4 = 65.
    for (const Case& c : {Case{TLabelPosition::lpLeft, {56, 44}}, Case{TLabelPosition::lpAbove, {120, 23}},
                          Case{TLabelPosition::lpBelow, {120, 65}}, Case{TLabelPosition::lpRight, {224, 44}}}) {
        SCOPED_TRACE(int(c.position));
        edit->SetLabelPosition(c.position);
        EXPECT_EQ(LabelBounds(), Bounds(c.at.X, c.at.Y, 60, 13));
    }
    // 120 + 100 + 2 = 222; the button is a square of the edit's height, whichever side the label
    // is on.
    EXPECT_EQ(ButtonBounds(), Bounds(222, 40, 21, 21));
    edit->SetButtonSpacing(5);
    EXPECT_EQ(ButtonBounds(), Bounds(225, 40, 21, 21));
}

TEST_F(QvxEditTest, LabelAndButtonFollowTheEdit)
{
    edit->SetBounds(20, 100, 80, 25);
    // The label may leave the visible area: 20 - 4 - 60 = -44. Its top is 100 + (25 - 13) / 2 =
    // 106, and the button starts at 20 + 80 + 2 = 102.
    EXPECT_EQ(LabelBounds(), Bounds(-44, 106, 60, 13));
    EXPECT_EQ(ButtonBounds(), Bounds(102, 100, 25, 25));

    // With automatic sizing the longer text widens the label, which has to grow to the left so
    // that its right edge stays 4 before the edit.
    edit->EditLabel()->SetAutoSize(true);
    edit->SetLabelCaption("Longer caption");
    TRect label = LabelBounds();
    EXPECT_GT(label.Width(), 60);
    EXPECT_EQ(label.Right, 20 - 4) << "a new caption keeps the label at its side";

    // A negative spacing is ignored, leaving both the value and the layout as they were.
    edit->SetLabelSpacing(-1);
    EXPECT_EQ(edit->LabelSpacing(), 4);
    EXPECT_EQ(LabelBounds(), label);

    // The parts must move to the new parent too, or they would stay behind on the form.
    auto* panel = Add<TPanel>("pnlHost", 0, 150);
    edit->SetParent(panel);
    EXPECT_EQ(edit->EditLabel()->Parent(), panel);
    EXPECT_EQ(edit->Button()->Parent(), panel);
}

TEST_F(QvxEditTest, LabelAndButtonMirrorEnabledAndVisible)
{
    edit->SetEnabled(false);
    EXPECT_FALSE(edit->EditLabel()->Enabled());
    EXPECT_FALSE(edit->Button()->Enabled());
    edit->SetEnabled(true);
    edit->SetVisible(false);
    // The two states are mirrored separately: hiding the edit doesn't disable its button.
    EXPECT_TRUE(edit->Button()->Enabled());
    EXPECT_FALSE(edit->EditLabel()->Visible());
    EXPECT_FALSE(edit->Button()->Visible());
}

TEST_F(QvxEditTest, TheButtonAsksTheFormForTheLookupOfTheEdit)
{
    form->Show();
    plat::test::MouseClick(*edit->Button());
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(Lookups(), std::vector<std::string>{"edtCode"});
}

TEST_F(QvxEditTest, OnDialogReplacesTheLookupRequest)
{
    edit->OnDialog = [this](TObject* sender) { log.push_back("dialog " + static_cast<TComponent*>(sender)->Name()); };
    form->Show();
    edit->SetEnabled(false);
    // Disabling the edit has disabled the button as well, so it is enabled by hand to be
    // clickable.
    edit->Button()->SetEnabled(true);
    plat::test::MouseClick(*edit->Button());
    EXPECT_EQ(log, std::vector<std::string>{"dialog edtCode"});
    EXPECT_TRUE(Lookups().empty()) << "no request, though the edit cannot take the focus";
}

TEST_F(QvxEditTest, AFreedLabelOrButtonLeavesAWorkingEdit)
{
    edit->SetLabelCaption("Code");
    edit->SetButtonHint("Pick a code");
    EXPECT_EQ(edit->ButtonHint(), "Pick a code");
    // The edit must forget each part as it is destroyed. Afterwards the getters give neutral
    // answers, such as an empty caption or glyph number 8, and the setters do nothing.
    delete edit->EditLabel();
    delete edit->Button();
    EXPECT_EQ(edit->EditLabel(), nullptr);
    EXPECT_EQ(edit->LabelCaption(), "");
    edit->SetLabelCaption("Gone");
    EXPECT_EQ(edit->LabelCaption(), "");
    EXPECT_EQ(edit->ButtonHint(), "");
    edit->SetGlyphIndex(9);
    EXPECT_EQ(edit->GlyphIndex(), 8) << "nothing is stored without a button";
    // Moving and disabling normally pass through to the parts, so both are tried with the parts
    // gone.
    edit->SetBounds(10, 10, 50, 21);
    edit->SetEnabled(false);
    EXPECT_EQ(edit->Left(), 10);
}

TEST_F(QvxEditTest, ADataFieldGivesItsLabelOnlyWhileDesigning)
{
    auto* cds = new TClientDataSet(form);
    cds->FieldDefs().Add("MB003", ftString, 10);
    cds->CreateDataSet();
    cds->FieldByName("MB003")->SetDisplayLabel("Unit");
    auto* source = new TDataSource(form);
    source->SetDataSet(cds);
    edit->SetDataSource(source);
    edit->SetLabelCaption("Typed");
    edit->SetDataField("MB003");
    EXPECT_EQ(edit->LabelCaption(), "Typed");
    // Clearing the field lets the same name be assigned anew, this time in design mode, where the
    // display label replaces the typed caption.
    edit->SetDataField("");
    edit->SetDesigning(true);
    edit->SetDataField("MB003");
    EXPECT_EQ(edit->LabelCaption(), "Unit");
    edit->SetDesigning(false);
}

} // namespace
} // namespace qvx

#endif
