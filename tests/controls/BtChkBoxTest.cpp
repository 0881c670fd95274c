/*
 * Tests a check box drawn from bitmaps: its state changes, glyph strips, layout, painting and
 * input. The painting tests render the control into a bitmap and count pixels of chosen colours in
 * chosen areas, so no reference pictures are needed. The first fixture puts one box on a form that
 * is not shown; the input fixture adds a second box and a button and shows the form, because the
 * key tests depend on the focus. OnClick handlers write to log, which tells a change that fires
 * the event from one that does not.
 */
#include "controls/BtChkBox.h"

#include "platform/rtti/ClassRegistry.h"
#include "platform/rtti/PropAccess.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx {
namespace {

using namespace plat;
using State = TCheckBoxState;

class BitCheckBoxTest : public test::FormFixtureBase, public ::testing::Test {
protected:
    BitCheckBoxTest()
    {
        box = Add<TBitCheckBox>("chkA", 10, 10);
        box->OnClick = [this](TObject*) { log.push_back("click"); };
    }

    // A strip whose images are filled squares of one colour each on olive.
    static std::unique_ptr<TBitmap> Strip(int width, int height, std::vector<TColor> colors)
    {
        auto strip = std::make_unique<TBitmap>(width, height);
        strip->Canvas().Brush().SetColor(clOlive);
        strip->Canvas().FillRect(Bounds(0, 0, width, height));
        // The strip is shared out evenly, so colors must not be empty. For 38 x 19 and two colours
        // each image is 19 wide.
        int imageWidth = width / int(colors.size());
        for (std::size_t i = 0; i < colors.size(); ++i) {
            strip->Canvas().Brush().SetColor(colors[i]);
            // Leaves a margin of 3 pixels on each side of an image. In a 38 x 19 strip the squares
            // are 13 x 13 and cover x 3 to 15 and x 22 to 34, both at y 3 to 15.
            strip->Canvas().FillRect(Bounds(int(i) * imageWidth + 3, 3, imageWidth - 6, height - 6));
        }
        return strip;
    }

    // The form owns the box and frees it, so the fixture never deletes it.
    TBitCheckBox* box = nullptr;
    std::vector<std::string> log;
};

TEST_F(BitCheckBoxTest, StartsUncheckedWithTheBuiltInPictures)
{
    EXPECT_EQ(box->State(), State::cbUnchecked);
    EXPECT_EQ(box->Width(), 97);
    EXPECT_EQ(box->Height(), 17);
    EXPECT_TRUE(box->TabStop());
    EXPECT_EQ(box->Alignment(), taRightJustify);
    for (TBitmap* glyph : {box->CheckedGlyph(), box->GrayedGlyph(), box->UncheckedGlyph()}) {
        EXPECT_EQ(glyph->Width(), 19);
        EXPECT_EQ(glyph->Height(), 14);
        EXPECT_EQ(glyph->TransparentColor(), clOlive);
    }
    EXPECT_EQ(box->CheckedNumGlyphs(), 1);
    // While a built-in picture is in use, its property reports itself as not stored.
    EXPECT_FALSE(IsStoredProp(*box, FindPropInfo(*box, "CheckedGlyph")));
    EXPECT_FALSE(IsStoredProp(*box, FindPropInfo(*box, "UncheckedGlyph")));
}

// One step of Toggle: the state before it and the state expected after it, with or without the
// grayed state allowed.
struct ToggleCase {
    bool AllowGrayed;
    State From;
    State To;
};

// The base fixture is already a Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BitCheckBoxToggleTest : public BitCheckBoxTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(BitCheckBoxToggleTest, ToggleMovesToTheNextState)
{
    box->SetAllowGrayed(GetParam().AllowGrayed);
    box->SetState(GetParam().From);
    box->Toggle();
    EXPECT_EQ(box->State(), GetParam().To);
    EXPECT_TRUE(log.empty()) << "changing the state fires no event";
}

// With grayed allowed, the first three rows close a cycle: unchecked, grayed, checked and back to
// unchecked. Without it the box swaps between two states. The last row starts from a grayed state
// that code has set although the user could not reach it, and Toggle leaves it for checked.
INSTANTIATE_TEST_SUITE_P(States, BitCheckBoxToggleTest,
                         ::testing::Values(ToggleCase{true, State::cbUnchecked, State::cbGrayed},
                                           ToggleCase{true, State::cbGrayed, State::cbChecked},
                                           ToggleCase{true, State::cbChecked, State::cbUnchecked},
                                           ToggleCase{false, State::cbUnchecked, State::cbChecked},
                                           ToggleCase{false, State::cbChecked, State::cbUnchecked},
                                           ToggleCase{false, State::cbGrayed, State::cbChecked}));

TEST_F(BitCheckBoxTest, CheckedIsTheBooleanViewOfState)
{
    box->SetState(State::cbGrayed);
    // Grayed reads as not checked, so Checked alone cannot tell it from unchecked.
    EXPECT_FALSE(box->Checked());
    // Sets the property by its name, with the ordinal 1 for true, so the published property is
    // covered as well as the C++ setter below.
    SetOrdProp(*box, "Checked", 1);
    EXPECT_EQ(box->State(), State::cbChecked);
    box->SetChecked(false);
    EXPECT_EQ(box->State(), State::cbUnchecked);
}

TEST_F(BitCheckBoxTest, AGlyphOfSquaresSetsTheImageCount)
{
    // The width 38 is twice the height 19, which gives two images. The odd glyph is then set while
    // the count is 2, so a fall back to 1 would be noticed.
    auto two = Strip(38, 19, {clRed, clGreen});
    box->SetCheckedGlyph(two.get());
    EXPECT_EQ(box->CheckedNumGlyphs(), 2);
    auto odd = Strip(19, 14, {clRed});
    box->SetCheckedGlyph(odd.get());
    EXPECT_EQ(box->CheckedNumGlyphs(), 2) << "19 x 14 is no multiple of squares: the count stays";
    box->SetCheckedGlyph(nullptr);
    EXPECT_EQ(box->CheckedGlyph()->Width(), 19) << "none brings back the built-in picture";

    // The count is held between 1 and 2: 5 becomes 2, while 0 and -3 become 1. Starting each step
    // from the result of the one before shows that the count can move both ways.
    for (auto [given, kept] : {std::pair{0, 1}, {5, 2}, {-3, 1}, {2, 2}}) {
        box->SetGrayedNumGlyphs(given);
        EXPECT_EQ(box->GrayedNumGlyphs(), kept) << given;
    }
}

TEST_F(BitCheckBoxTest, PaintPutsThePictureByAlignment)
{
    box->SetColor(clWhite);
    auto image = test::Render(*box);
    // Picture at x 0, y (17 - 14) / 2: the box's black lower edge and its
    // white upper edge, with the olive background replaced by Color.
    EXPECT_EQ(box->PictureRect(), Bounds(0, 1, 19, 14));
    EXPECT_EQ(image->Canvas().Pixel(0, 1), clWhite);
    EXPECT_EQ(image->Canvas().Pixel(1, 1 + 12), clBlack);
    EXPECT_EQ(test::CountPixels(*image, clOlive, Bounds(0, 0, 97, 17)), 0);

    box->SetAlignment(taLeftJustify);
    image = test::Render(*box);
    // The picture now ends at the right edge, 97 - 19 = 78. The pixel checked below is the same
    // one of the picture as before, 1 to the right and 12 down, so x is 79 and y is 13.
    EXPECT_EQ(box->PictureRect(), Bounds(97 - 19, 1, 19, 14));
    EXPECT_EQ(image->Canvas().Pixel(78 + 1, 1 + 12), clBlack);
    EXPECT_EQ(test::CountPixels(*image, clBlack, Bounds(0, 0, 78, 17)), 0) << "no caption, nothing left of it";
}

TEST_F(BitCheckBoxTest, PaintShowsThePictureOfTheState)
{
    // The unchecked picture has no blue in it, so blue pixels found later belong to the mark of
    // the state.
    TRect picture = box->PictureRect();
    EXPECT_EQ(test::CountPixels(*test::Render(*box), clBlue, picture), 0);
    box->SetState(State::cbChecked);
    int tick = test::CountPixels(*test::Render(*box), clBlue, picture);
    EXPECT_GT(tick, 10);
    auto image = test::Render(*box);
    // The area covers x 13 to 18 and y 0 to 3, the upper right corner of the picture, which is 19
    // wide.
    EXPECT_GT(test::CountPixels(*image, clBlue, Bounds(13, 0, 6, 4)), 0) << "the tick leaves the box at its upper right";
    box->SetState(State::cbGrayed);
    int mark = test::CountPixels(*test::Render(*box), clBlue, picture);
    EXPECT_GT(mark, 5);
    // Different counts show that checked and grayed use two pictures, not the same mark twice.
    EXPECT_NE(mark, tick);
}

TEST_F(BitCheckBoxTest, ADisabledBoxDrawsTheSecondImageOfItsStrip)
{
    auto strip = Strip(38, 19, {clRed, clLime});
    box->SetUncheckedGlyph(strip.get());
    // A picture 19 high needs more than the default height of 17. At 21 it is centred with (21 -
    // 19) / 2 = 1 pixel above it.
    box->SetHeight(21);
    TRect picture = box->PictureRect();
    EXPECT_EQ(picture, Bounds(0, 1, 19, 19));
    EXPECT_GT(test::CountPixels(*test::Render(*box), clRed, picture), 0);
    box->SetEnabled(false);
    auto image = test::Render(*box);
    EXPECT_EQ(test::CountPixels(*image, clRed, picture), 0);
    // The exact area of one square, 169 pixels, shows that the second image is drawn at its own
    // size and is not cut.
    EXPECT_EQ(test::CountPixels(*image, clLime, picture), 13 * 13);

    // The count is changed by hand while the strip stays the same. PictureRect is asked again
    // here, because the count decides how the strip is divided.
    box->SetUncheckedNumGlyphs(1);
    EXPECT_GT(test::CountPixels(*test::Render(*box), clRed, box->PictureRect()), 0)
        << "a one-image strip shows the same image when disabled";
}

TEST_F(BitCheckBoxTest, CaptionRectangleFollowsTheText)
{
    box->SetCaption("&Apply");
    TCanvas measure;
    measure.Font().Assign(box->Font());
    // Measures the string as it stands, so the accelerator mark counts as a character. The
    // expected right edge takes that width off again.
    TSize text = measure.TextExtent("&Apply");
    int amp = measure.TextWidth("&");
    TRect rect = box->CaptionRect();
    EXPECT_EQ(rect.Left, 19 + 4);
    EXPECT_EQ(rect.Right, 23 + text.cx - amp) << "narrowed by the width of the accelerator mark";
    // The text is centred in the height of 17, then the rectangle gets 2 pixels above and 1 below,
    // cut at the control's edges. For a text 13 high, Top is (17 - 13) / 2 - 2 = 0 and Bottom is 0
    // + 13 + 3 = 16.
    EXPECT_EQ(rect.Top, std::max((17 - text.cy) / 2 - 2, 0));
    EXPECT_EQ(rect.Bottom, std::min((17 - text.cy) / 2 - 2 + text.cy + 3, 17));

    box->SetAlignment(taLeftJustify);
    EXPECT_EQ(box->CaptionRect().Left, 1);
}

TEST_F(BitCheckBoxTest, CaptionIsDrawnInsideItsRectangleWithTheAcceleratorUnderlined)
{
    // The extra width leaves an area to the right of the caption, where stray pixels would show.
    box->SetWidth(150);
    box->SetCaption("Apply");
    auto plain = test::Render(*box);
    box->SetCaption("&Apply");
    auto marked = test::Render(*box);
    TRect rect = box->CaptionRect();
    TRect outside = Bounds(rect.Right + 1, 0, 150 - rect.Right - 1, 17);
    EXPECT_EQ(test::CountPixelsNot(*marked, clBtnFace, outside), 0);
    EXPECT_GT(test::CountPixelsNot(*marked, clBtnFace, rect), 0);
    // Only the underline tells the two apart: a run of pixels below the text under "A".
    int plainInk = test::CountPixelsNot(*plain, clBtnFace, rect);
    int markedInk = test::CountPixelsNot(*marked, clBtnFace, rect);
    EXPECT_GT(markedInk, plainInk);
}

TEST_F(BitCheckBoxTest, ADisabledCaptionIsEmbossedWhenThreeDimensional)
{
    box->SetWidth(150);
    box->SetCaption("Apply");
    box->SetEnabled(false);
    // Starts at 23, where the caption begins, and ends at the control's width of 150. The picture
    // has black and white pixels of its own, which must stay out of the counts.
    TRect area = Bounds(23, 0, 127, 17);
    auto raised = test::Render(*box);
    EXPECT_GT(test::CountPixels(*raised, clBtnHighlight, area), 0);
    EXPECT_GT(test::CountPixels(*raised, clGrayText, area), 0);
    EXPECT_EQ(test::CountPixels(*raised, clBlack, area), 0);
    box->SetCtl3D(false);
    auto flat = test::Render(*box);
    EXPECT_EQ(test::CountPixels(*flat, clBtnHighlight, area), 0);
    EXPECT_GT(test::CountPixels(*flat, clGrayText, area), 0);
}

// A box on a disabled page cannot be changed, so it is drawn as disabled
// (grey caption, the strip's disabled image) although it is enabled itself.
TEST_F(BitCheckBoxTest, ABoxInADisabledParentLooksDisabled)
{
    auto* page = Add<TPanel>("pnlPage", 0, 0);
    page->SetBounds(0, 0, 200, 60);
    box->SetParent(page);
    box->SetWidth(150);
    box->SetCaption("Apply");
    auto strip = Strip(38, 19, {clRed, clLime});
    box->SetUncheckedGlyph(strip.get());
    box->SetHeight(21);
    const TRect area = Bounds(23, 0, 127, 21);
    // Counted while the page is still enabled, so that grey found later can only come from
    // disabling the page.
    EXPECT_EQ(test::CountPixels(*test::Render(*box), clGrayText, area), 0);
    page->SetEnabled(false);
    ASSERT_TRUE(box->Enabled());
    auto image = test::Render(*box);
    EXPECT_GT(test::CountPixels(*image, clGrayText, area), 0);
    EXPECT_EQ(test::CountPixels(*image, clRed, box->PictureRect()), 0);
    EXPECT_GT(test::CountPixels(*image, clLime, box->PictureRect()), 0);
}

TEST_F(BitCheckBoxTest, ResourcesCreateItByName)
{
    // The fixture's base has registered the class, so it is found by its name. The enum values
    // below are also given as text and have to be turned into states.
    EXPECT_NE(GetClass("TBitCheckBox"), nullptr);
    SetEnumProp(*box, "Alignment", "taLeftJustify");
    EXPECT_EQ(box->Alignment(), taLeftJustify);
    SetEnumProp(*box, "State", "cbGrayed");
    EXPECT_EQ(box->State(), State::cbGrayed);
}

// Input through real Qt events on a shown form.
class BitCheckBoxInputTest : public BitCheckBoxTest {
protected:
    // The order of creation matters: box comes first and has the focus once the form is shown, and
    // Tab moves from it to other.
    BitCheckBoxInputTest()
    {
        box->SetCaption("&Apply");
        other = Add<TBitCheckBox>("chkB", 10, 40);
        other->SetCaption("&Second");
        button = Add<TButton>("btnGo", 10, 80);
        form->Show();
    }

    TBitCheckBox* other = nullptr;
    TButton* button = nullptr;
};

TEST_F(BitCheckBoxInputTest, SpaceClicksTheFocusedBox)
{
    ASSERT_TRUE(box->Focused());
    plat::test::KeyClick(*form, Qt::Key_Space);
    EXPECT_EQ(box->State(), State::cbChecked);
    // Exactly one entry is expected, so firing on both the press and the release of the key would
    // fail.
    EXPECT_EQ(log, std::vector<std::string>{"click"});
    plat::test::KeyClick(*form, Qt::Key_Tab);
    EXPECT_TRUE(other->Focused());
    plat::test::KeyClick(*form, Qt::Key_Space);
    EXPECT_EQ(other->State(), State::cbChecked);
    // The second Space goes to other alone; had it reached box too, box would be unchecked again.
    EXPECT_EQ(box->State(), State::cbChecked);
}

TEST_F(BitCheckBoxInputTest, EnterIsLeftToTheDefaultButton)
{
    button->SetDefault(true);
    button->OnClick = [this](TObject*) { log.push_back("default"); };
    ASSERT_TRUE(box->Focused());
    plat::test::KeyClick(*form, Qt::Key_Return);
    // The box still has its own handler, so a "click" in the log would mean that it had taken the
    // key.
    EXPECT_EQ(log, std::vector<std::string>{"default"});
    EXPECT_EQ(box->State(), State::cbUnchecked);
}

TEST_F(BitCheckBoxInputTest, AMouseClickTogglesFiresOnClickAndTakesTheFocus)
{
    // The focus is moved away first, so that the click has to bring it to other.
    button->SetFocus();
    // Logs the state the handler finds. The expected "checked", then "unchecked", shows that the
    // state changes before OnClick is called.
    other->OnClick = [this](TObject*) { log.push_back(other->Checked() ? "checked" : "unchecked"); };
    plat::test::MouseClick(*other);
    EXPECT_EQ(other->State(), State::cbChecked);
    EXPECT_TRUE(other->Focused());
    plat::test::MouseClick(*other);
    EXPECT_EQ(log, (std::vector<std::string>{"checked", "unchecked"}));
}

TEST_F(BitCheckBoxInputTest, TheAcceleratorFocusesAndTogglesWithoutOnClick)
{
    button->SetFocus();
    plat::test::KeyClick(*form, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(other->State(), State::cbChecked);
    // Only box has a handler that writes to the log here, so it is this accelerator that the empty
    // log speaks for.
    plat::test::KeyClick(*form, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(box->Focused());
    EXPECT_EQ(box->State(), State::cbChecked);
    EXPECT_TRUE(log.empty());

    // The box is checked by now, so a toggle would show as unchecked.
    box->SetEnabled(false);
    plat::test::KeyClick(*form, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(box->State(), State::cbChecked) << "a disabled box ignores its accelerator";
}

TEST_F(BitCheckBoxInputTest, TheFocusedBoxFramesItsCaption)
{
    other->SetFocus();
    auto unfocused = test::Render(*box);
    box->SetFocus();
    ASSERT_TRUE(box->Focused());
    auto focused = test::Render(*box);
    TRect rect = box->CaptionRect();
    // The row of pixels just above the caption, one pixel wider on each side. When the caption
    // starts at 0 there is no row above it, and row 0 is taken.
    TRect top = Bounds(rect.Left - 1, rect.Top > 0 ? rect.Top - 1 : 0, rect.Width() + 2, 1);
    EXPECT_EQ(test::CountPixelsNot(*unfocused, clBtnFace, top), 0);
    // A dotted line leaves gaps, so the test asks for more than a third of the caption's width and
    // not for a full row.
    EXPECT_GT(test::CountPixelsNot(*focused, clBtnFace, top), rect.Width() / 3) << "a dotted frame";
}

} // namespace
} // namespace qvx
