/*
 * Drives a lookup button through attachment to an edit, placement beside it, detachment and
 * clicks. The fixture's form records every lookup request it receives, while the button's OnClick
 * writes the number of requests seen so far into a log, so the two records together prove the
 * order of events. The button starts unattached, and each test that needs a control attaches it
 * itself.
 */
#include "controls/F2Button.h"

#include "platform/ui/Edit.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookupLogForm.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx {
namespace {

using namespace plat;

class F2ButtonTest : public test::FormFixtureBase, public ::testing::Test {
protected:
    F2ButtonTest()
        : FormFixtureBase(new test::TLookupLogForm(nullptr))
    {
        edit = Add<TEdit>("edtCode", 100, 50);
        edit->SetBounds(100, 50, 120, 21);
        button = Add<TF2Button>("btnCode", 0, 0);
        // "click after 0" therefore means that OnClick ran before the form had received any
        // request.
        button->OnClick = [this](TObject*) { log.push_back("click after " + std::to_string(Lookups().size())); };
    }

    // The cast holds because the constructor hands the base class a TLookupLogForm.
    const std::vector<std::string>& Lookups() const { return static_cast<test::TLookupLogForm*>(form)->Lookups; }

    std::vector<std::string> log;
    TEdit* edit = nullptr;
    TF2Button* button = nullptr;
};

TEST_F(F2ButtonTest, StartsFlatWithTheLookupPicture)
{
    EXPECT_TRUE(button->AutoAlign());
    EXPECT_EQ(button->Gap(), 2);
    EXPECT_EQ(button->GlyphIndex(), 8);
    EXPECT_EQ(button->Caption(), "");
    EXPECT_TRUE(button->Flat());
    EXPECT_EQ(button->F2Control(), nullptr);
}

TEST_F(F2ButtonTest, AttachingPlacesASquareRightOfTheControl)
{
    button->SetF2Control(edit);
    // Left is 100 + 120 + the default gap of 2 = 222, and the side of the square is the edit's
    // height, 21.
    EXPECT_EQ(button->BoundsRect(), Bounds(222, 50, 21, 21));
    button->SetGap(5);
    EXPECT_EQ(button->Left(), 225);

    edit->SetBounds(10, 90, 60, 24);
    EXPECT_EQ(button->Left(), 225) << "no hook at run time: moving the control leaves the button";
    // AutoAlign is already true here, yet setting it again places the button anew: 10 + 60 + gap 5
    // = 75, with side 24.
    button->SetAutoAlign(true);
    EXPECT_EQ(button->BoundsRect(), Bounds(75, 90, 24, 24));

    button->SetAutoAlign(false);
    edit->SetLeft(200);
    button->SetGap(1);
    EXPECT_EQ(button->Left(), 75) << "without AutoAlign nothing follows";
}

TEST_F(F2ButtonTest, ASecondButtonForTheSameControlIsRefused)
{
    button->SetF2Control(edit);
    auto* second = Add<TF2Button>("btnSecond", 300, 0);
    test::DialogRecorder dialogs;
    second->SetF2Control(edit);
    EXPECT_EQ(second->F2Control(), nullptr);
    EXPECT_EQ(second->Left(), 300);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"不能同时有两个 F2Button 指到同一个 Edit."});

    button->SetF2Control(edit);
    EXPECT_EQ(dialogs.Messages().size(), 1u) << "re-attaching to the same control shows nothing";
    EXPECT_EQ(button->F2Control(), edit);
    button->SetF2Control(nullptr);
    second->SetF2Control(edit);
    EXPECT_EQ(second->F2Control(), edit) << "detached, the control is free again";
}

TEST_F(F2ButtonTest, AFreedControlDetachesItself)
{
    button->SetF2Control(edit);
    delete edit;
    EXPECT_EQ(button->F2Control(), nullptr);
}

TEST_F(F2ButtonTest, AClickFocusesTheControlAndAsksTheFormForItsLookup)
{
    auto* other = Add<TEdit>("edtOther", 10, 150);
    button->SetF2Control(edit);
    form->Show();
    // Focus starts elsewhere, so the check below proves that the click moved it.
    other->SetFocus();
    plat::test::MouseClick(*button);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(log, std::vector<std::string>{"click after 0"}) << "OnClick runs first";
    EXPECT_EQ(Lookups(), std::vector<std::string>{"edtCode"});
}

TEST_F(F2ButtonTest, AClickForADisabledOrMissingControlFiresOnlyOnClick)
{
    form->Show();
    // The first click has no control and the second a disabled one; neither may send a request, so
    // both entries count 0.
    plat::test::MouseClick(*button);
    button->SetF2Control(edit);
    edit->SetEnabled(false);
    plat::test::MouseClick(*button);
    EXPECT_EQ(log, (std::vector<std::string>{"click after 0", "click after 0"}));
    EXPECT_TRUE(Lookups().empty());
}

} // namespace
} // namespace qvx
