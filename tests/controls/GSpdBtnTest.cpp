/*
 * Assigns picture numbers to a speed button and checks the picture, image count and caption that
 * result from the bound glyph library. As a rule the caption is empty when a picture was loaded
 * and shows the number when none was. The binding is shared by all buttons, not held by each, so
 * tests that swap or remove it rely on the fixture to restore it afterwards.
 */
#include "controls/GSpdBtn.h"

#include "controls/GlyphLibrary.h"
#include "platform/rtti/PropAccess.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

using namespace plat;

class GSpeedButtonTest : public test::FormFixtureBase, public ::testing::Test {
protected:
    GSpeedButtonTest() { button = Add<TGSpeedButton>("btnGo", 10, 10); }
    // Runs after every test, because a smaller or missing library left bound would change the
    // results of the tests that follow.
    ~GSpeedButtonTest() override { test::BindBuiltGlyphLibrary(); }

    TGSpeedButton* button = nullptr;
};

TEST_F(GSpeedButtonTest, APictureOfTheLibraryReplacesTheNumber)
{
    button->SetGlyphIndex(8);
    EXPECT_EQ(button->Caption(), "");
    EXPECT_EQ(button->Glyph().Width(), 16);
    EXPECT_EQ(button->Glyph().Height(), 16);
    EXPECT_EQ(button->NumGlyphs(), 1);
    EXPECT_FALSE(IsStoredProp(*button, FindPropInfo(*button, "Glyph"))) << "the picture always comes from GlyphIndex";
}

// One picture number with the strip width and image count expected for it; FewLibrary selects the
// small library.
struct StripCase {
    bool FewLibrary;
    int Index;
    int Width;
    int NumGlyphs;
};

class GSpeedButtonStripTest : public GSpeedButtonTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(GSpeedButtonStripTest, TheImageCountIsTheNumberOfSquares)
{
    if (GetParam().FewLibrary)
        BindGlyphLibrary(QVX_FEW_GLYPHS_LIBRARY);
    button->SetGlyphIndex(GetParam().Index);
    EXPECT_EQ(button->Glyph().Width(), GetParam().Width);
    EXPECT_EQ(button->NumGlyphs(), GetParam().NumGlyphs);
    EXPECT_EQ(button->Caption(), "");
}

// In every row the width divided by the image count is 16: 64 / 4, 32 / 2 and 16 / 1.
INSTANTIATE_TEST_SUITE_P(Strips, GSpeedButtonStripTest,
                         ::testing::Values(StripCase{true, 1, 64, 4}, StripCase{true, 2, 32, 2},
                                           StripCase{true, 5, 16, 1}, StripCase{false, 4, 32, 2},
                                           StripCase{false, 35, 64, 4}, StripCase{false, 47, 16, 1}));

TEST_F(GSpeedButtonTest, ANumberPastTheLibrarysLastClearsThePicture)
{
    // A picture is loaded first, so that the empty glyph below shows clearing and not just a
    // button that never had one.
    button->SetGlyphIndex(5);
    BindGlyphLibrary(QVX_FEW_GLYPHS_LIBRARY);
    button->SetGlyphIndex(8);
    EXPECT_TRUE(button->Glyph().Empty());
    EXPECT_EQ(button->Caption(), "8");
    button->SetGlyphIndex(0);
    EXPECT_TRUE(button->Glyph().Empty());
    EXPECT_EQ(button->Caption(), "0");
}

TEST_F(GSpeedButtonTest, AnUnassignedNumberKeepsTheOldPictureAndShowsTheNumber)
{
    button->SetGlyphIndex(9);
    // Number 41 lies within the library's range but has no picture, so unlike a number past the
    // end it leaves the former glyph in place.
    button->SetGlyphIndex(41);
    EXPECT_EQ(button->GlyphIndex(), 41);
    EXPECT_EQ(button->Caption(), "41");
    EXPECT_EQ(button->Glyph().Width(), 16) << "the calendar stays";
}

TEST_F(GSpeedButtonTest, TheCurrentNumberIsNotLoadedAgain)
{
    button->SetGlyphIndex(9);
    // The painted pixel marks this copy of the picture; loading it again would wipe the mark.
    button->Glyph().Canvas().SetPixel(0, 0, clFuchsia);
    button->SetGlyphIndex(9);
    EXPECT_EQ(button->Glyph().Canvas().Pixel(0, 0), clFuchsia);
}

TEST_F(GSpeedButtonTest, ALibraryFailureIsShownAndTheNumberKept)
{
    BindGlyphLibrary(QVX_FEW_GLYPHS_LIBRARY);
    test::DialogRecorder dialogs;
    button->SetGlyphIndex(3);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"读取 BMP 发生错误"});
    EXPECT_EQ(button->GlyphIndex(), 3);
    EXPECT_EQ(button->Caption(), "3");
}

// Nothing binds the library on first use: without a binding (its load was
// refused and reported once, where the module was loaded) every button shows
// its number and none opens a dialog of its own.
TEST_F(GSpeedButtonTest, WithoutABindingButtonsShowTheirNumbersSilently)
{
    UnbindGlyphLibrary();
    test::DialogRecorder dialogs;
    // Created after the binding is gone, to show that a new button doesn't bring it back either.
    auto* second = Add<TGSpeedButton>("btnNext", 40, 10);
    button->SetGlyphIndex(8);
    second->SetGlyphIndex(9);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(button->Caption(), "8");
    EXPECT_EQ(second->Caption(), "9");
    EXPECT_EQ(BoundGlyphLibrary(), nullptr);
    // The two accessors differ: BoundGlyphLibrary() answers null without a binding, whereas
    // GlyphLibrary() throws.
    EXPECT_THROW(GlyphLibrary(), plat::Exception);
}

TEST_F(GSpeedButtonTest, AMissingLibraryIsNamed)
{
    try {
        BindGlyphLibrary("libNoSuchGlyphs.so");
        FAIL() << "bound a missing library";
    } catch (const plat::Exception& e) {
        EXPECT_STREQ(e.what(), "Load Library libNoSuchGlyphs.so Error!");
    }
    // A failed bind must not disturb the library already in use, which still answers with its own
    // highest number.
    EXPECT_EQ(GlyphLibrary().GetMaxBmpID(), 101) << "the old binding stays";
}

} // namespace
} // namespace qvx
