/*
 * Checks how a button picture is turned into its disabled, embossed look. A pixel that counts
 * becomes shadow, throws a highlight one step right and down, and the rest becomes button face.
 * Dark pixels count, light ones just beside the transparent colour. The last test checks the strip
 * that places the normal and the disabled picture side by side.
 */
#include "forms/QVForm.h"

#include "platform/ui/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qvx {
namespace {

using namespace plat;

// Constants in one file are initialised from top to bottom, so the variable is set before the
// colours below are looked up.
const bool kOffscreen = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return true;
}();

// System colours are resolved to RGB here, because the pixels read back hold real colours.
const TColor kFace = ColorToRGB(clBtnFace);
const TColor kHighlight = ColorToRGB(clBtnHighlight);
const TColor kShadow = ColorToRGB(clBtnShadow);

// A glyph on olive (its bottom-left pixel, so its transparent colour) with
// the given rectangles painted in.
std::unique_ptr<TBitmap> Glyph(int width, int height, TColor background = clOlive)
{
    auto glyph = std::make_unique<TBitmap>(width, height);
    glyph->Canvas().Brush().SetColor(background);
    glyph->Canvas().FillRect(Bounds(0, 0, width, height));
    return glyph;
}

TColor At(const TBitmap& bitmap, int x, int y)
{
    return bitmap.Image().Pixel(x, y);
}

TEST(MakeDisabledGlyph, AGlyphOfTheTransparentColourOnlyIsPlainButtonFace)
{
    auto glyph = Glyph(8, 6);
    auto disabled = MakeDisabledGlyph(*glyph);
    ASSERT_EQ(disabled->Width(), 8);
    ASSERT_EQ(disabled->Height(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(At(*disabled, x, y), kFace) << x << "," << y;
}

TEST(MakeDisabledGlyph, ADarkPixelIsEmbossedInShadowOverHighlight)
{
    auto glyph = Glyph(6, 6);
    glyph->Canvas().SetPixel(2, 2, RGB(100, 100, 100));
    auto disabled = MakeDisabledGlyph(*glyph);
    EXPECT_EQ(At(*disabled, 2, 2), kShadow);
    EXPECT_EQ(At(*disabled, 3, 3), kHighlight);
    // The highlight goes along the diagonal; the pixel to the right of the dark one stays face.
    EXPECT_EQ(At(*disabled, 3, 2), kFace);
    EXPECT_EQ(At(*disabled, 1, 1), kFace);
}

TEST(MakeDisabledGlyph, LightPixelsCountOnlyBesideTheTransparentColour)
{
    // A white 5 x 5 block with one black pixel at its centre-right.
    auto glyph = Glyph(7, 7);
    glyph->Canvas().Brush().SetColor(clWhite);
    // Covers 1 to 5 both ways, which leaves an olive frame one pixel wide at 0 and 6.
    glyph->Canvas().FillRect(Bounds(1, 1, 5, 5));
    glyph->Canvas().SetPixel(4, 3, clBlack);
    auto disabled = MakeDisabledGlyph(*glyph);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(At(*disabled, i, 1), kShadow) << "upper edge " << i;
        EXPECT_EQ(At(*disabled, 1, i), kShadow) << "left edge " << i;
        EXPECT_EQ(At(*disabled, 5, i), kShadow) << "right edge " << i;
    }
    EXPECT_EQ(At(*disabled, 3, 3), kFace) << "a light pixel among others is not significant";
    // This pixel is white and lies inside the block, so it does not count itself and can show the
    // highlight.
    EXPECT_EQ(At(*disabled, 2, 2), kHighlight) << "the highlight of the edge pixel at (1, 1)";
    EXPECT_EQ(At(*disabled, 4, 3), kShadow) << "a dark pixel counts anywhere";
    // Outside the block, yet one step right and down from its corner at (5, 5).
    EXPECT_EQ(At(*disabled, 6, 6), kHighlight);
}

TEST(MakeDisabledGlyph, ALightPixelAtTheBorderBesideTransparencyCounts)
{
    auto glyph = Glyph(4, 4);
    glyph->Canvas().Brush().SetColor(clWhite);
    glyph->Canvas().FillRect(Bounds(0, 0, 2, 2));
    auto disabled = MakeDisabledGlyph(*glyph);
    // Positions outside the picture are read as the nearest pixel inside. The right and lower
    // neighbours of (0, 0) are white too, so it touches no olive; (1, 0) touches it at (2, 0).
    EXPECT_EQ(At(*disabled, 0, 0), kFace) << "its neighbours above and left are itself";
    EXPECT_EQ(At(*disabled, 1, 0), kShadow);
    EXPECT_EQ(At(*disabled, 0, 1), kShadow);
}

TEST(MakeDisabledGlyph, ABlackTransparentColourEmbossesOnlyTheShape)
{
    // The background is dark here, yet must not count as a dark pixel, or the whole face would
    // turn to shadow.
    auto glyph = Glyph(5, 5, clBlack);
    glyph->Canvas().SetPixel(2, 2, clWhite);
    auto disabled = MakeDisabledGlyph(*glyph);
    EXPECT_EQ(At(*disabled, 2, 2), kShadow);
    EXPECT_EQ(At(*disabled, 3, 3), kHighlight);
    EXPECT_EQ(At(*disabled, 0, 0), kFace);
    EXPECT_EQ(At(*disabled, 4, 1), kFace);
}

TEST(AddDisabledGlyph, TheGlyphBecomesAStripOfNormalAndDisabled)
{
    auto glyph = Glyph(16, 16);
    glyph->Canvas().Brush().SetColor(clRed);
    glyph->Canvas().FillRect(Bounds(4, 4, 8, 8));
    // Copied first, because AddDisabledGlyph widens the picture in place.
    TBitmap original;
    original.Assign(*glyph);
    auto expected = MakeDisabledGlyph(original);

    AddDisabledGlyph(*glyph);
    ASSERT_EQ(glyph->Width(), 32);
    ASSERT_EQ(glyph->Height(), 16);
    // The bottom-left pixel still belongs to the normal picture, so the transparent colour stays
    // olive.
    EXPECT_EQ(glyph->TransparentColor(), clOlive);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(At(*glyph, x, y), At(original, x, y)) << x << "," << y;
            // The disabled half starts at x = 16, so its pixel (4, 4) is found at (20, 4).
            EXPECT_EQ(At(*glyph, 16 + x, y), At(*expected, x, y)) << x << "," << y;
        }
}

} // namespace
} // namespace qvx
