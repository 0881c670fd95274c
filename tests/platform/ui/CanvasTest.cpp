/*
 * Checks drawing and text measuring by painting on small in-memory bitmaps and then reading the
 * pixels back. Most canvas tests start from a white sheet, so whatever is not white counts as ink,
 * and they compare amounts or bounds of ink with measured extents instead of stored pictures,
 * which keeps them independent of the exact font. Tests that need a second opinion paint another
 * sheet and compare the two. The bitmap tests cover transparency, loading, resizing and monochrome
 * conversion, and a small olive and red glyph serves as the source for the copying tests.
 */
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace plat {
namespace {

// A white bitmap with a black, clear-background canvas font.
struct Sheet {
    // The fill has to come before the brush turns clear: the brush paints the background white
    // first, and after that text leaves its surroundings untouched.
    Sheet()
        : bitmap(120, 40)
    {
        Canvas().Brush().SetColor(clWhite);
        Canvas().FillRect(Bounds(0, 0, 120, 40));
        Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        Canvas().Font().SetColor(clBlack);
        Canvas().Font().SetHeight(-13);
    }

    TCanvas& Canvas() { return bitmap.Canvas(); }

    // Counts the pixels that are not exactly white, so the grey edges of smoothed text count as
    // well.
    int Ink(const TRect& area)
    {
        int count = 0;
        // Clipping keeps the pixel reads inside the bitmap when an area reaches past its edge.
        TRect inside = area.Intersect(Bounds(0, 0, bitmap.Width(), bitmap.Height()));
        for (int y = inside.Top; y < inside.Bottom; ++y)
            for (int x = inside.Left; x < inside.Right; ++x)
                if (bitmap.Image().Pixel(x, y) != clWhite)
                    ++count;
        return count;
    }

    // The smallest rectangle holding every non-white pixel.
    TRect InkBox()
    {
        // Starts inside out, at 120, 40, 0, 0, so that the first ink pixel sets all four sides.
        // Right and Bottom are exclusive: a single pixel at (7, 3) gives 7, 3, 8, 4. A blank sheet
        // returns the inverted start value.
        TRect box{bitmap.Width(), bitmap.Height(), 0, 0};
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (bitmap.Image().Pixel(x, y) != clWhite)
                    box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
        return box;
    }

    TBitmap bitmap;
};

// Inheriting the sheet gives each test its own fresh one, and lets further Sheet objects stand
// beside it for comparison.
class CanvasTest : public ::testing::Test, public Sheet {
};

TEST_F(CanvasTest, TextOutDrawsInsideItsExtentOnly)
{
    Canvas().TextOut(5, 4, "Hello");
    TSize extent = Canvas().TextExtent("Hello");
    EXPECT_GT(extent.cx, 10);
    EXPECT_GT(extent.cy, 8);
    TRect cell = Bounds(5, 4, extent.cx, extent.cy);
    EXPECT_GT(Ink(cell), 20);
    // Equal counts for the whole sheet and for the cell mean that no ink fell outside the cell.
    EXPECT_EQ(Ink(Bounds(0, 0, 120, 40)), Ink(cell));
    EXPECT_EQ(Canvas().TextWidth("Hello"), extent.cx);
    EXPECT_EQ(Canvas().TextHeight("Hello"), extent.cy);
}

// Measuring keeps the last font and answer; a canvas that goes back and forth
// between fonts and texts must still answer as one that measures each pair
// for the first time.
TEST_F(CanvasTest, ExtentsFollowEveryChangeOfFontAndText)
{
    // The order of the rows is the test: an exact repeat, then a change of height alone, of style
    // alone, of text alone, empty text at two heights, and a return to the first pair.
    struct Case {
        int Height;
        TFontStyles Style;
        const char* Text;
    } cases[] = {
        {-13, 0, "Hello"},     {-13, 0, "Hello"},    {-20, 0, "Hello"},     {-20, fsBold, "Hello"},
        {-13, 0, "Hello"},     {-13, 0, "Hello, w"}, {-13, fsBold, "Hello"}, {-13, 0, ""},
        {-20, 0, ""},          {-13, 0, "Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " at " + std::to_string(c.Height));
        Canvas().Font().SetHeight(c.Height);
        Canvas().Font().SetStyle(c.Style);
        const TSize measured = Canvas().TextExtent(c.Text);
        // A new sheet has measured nothing yet, so its answer cannot come from an earlier font or
        // text.
        Sheet fresh;
        fresh.Canvas().Font().SetHeight(c.Height);
        fresh.Canvas().Font().SetStyle(c.Style);
        EXPECT_EQ(measured, fresh.Canvas().TextExtent(c.Text));
    }
    // Agreement alone would also hold if the font were ignored, so a larger font must measure
    // taller too.
    Canvas().Font().SetHeight(-13);
    Canvas().Font().SetStyle(0);
    const int small = Canvas().TextExtent("Hello").cy;
    Canvas().Font().SetHeight(-20);
    EXPECT_GT(Canvas().TextExtent("Hello").cy, small);
}

// Canvases without a surface share one for measuring; taking turns with
// different fonts, each still gets the extent of its own font.
TEST(CanvasMeasuring, CanvasesWithoutSurfaceTakingTurns)
{
    TCanvas small;
    TCanvas large;
    small.Font().SetHeight(-13);
    large.Font().SetHeight(-24);
    const TSize first = small.TextExtent("Label 1");
    const TSize big = large.TextExtent("Label 1");
    // If both fonts measured the same, the rounds below could not tell a mixed-up font from the
    // right one.
    ASSERT_GT(big.cy, first.cy);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(small.TextExtent("Label 1"), first);
        EXPECT_EQ(large.TextExtent("Label 1"), big);
    }
}

TEST_F(CanvasTest, TextOutWithSolidBrushFillsTheTextCell)
{
    // The sheet left its brush clear and only a colour is set here, so the test also relies on
    // SetColor making the brush solid again.
    Canvas().Brush().SetColor(clRed);
    Canvas().TextOut(0, 0, "ab");
    TSize extent = Canvas().TextExtent("ab");
    // The cell covers columns 0 to cx - 1, so its last pixel is red while one just beyond stays
    // white.
    EXPECT_EQ(bitmap.Image().Pixel(extent.cx - 1, extent.cy - 1), clRed);
    EXPECT_EQ(bitmap.Image().Pixel(extent.cx + 1, extent.cy - 1), clWhite);
}

TEST(FontCharset, ChoosesTheCodePageOfTheText)
{
    EXPECT_EQ(CharsetCodePage(GB2312_CHARSET), 936);
    EXPECT_EQ(CharsetCodePage(CHINESEBIG5_CHARSET), 950);
    // Compared with AnsiCodePage() and not with a number, so the test holds whichever page that
    // is.
    EXPECT_EQ(CharsetCodePage(DEFAULT_CHARSET), AnsiCodePage());
    EXPECT_EQ(CharsetCodePage(ANSI_CHARSET), AnsiCodePage());
    // The same two characters become different bytes in each page; decoding must bring both back
    // to one UTF-16 text.
    std::string gb = FromUtf8("中文", 936);
    std::string big5 = FromUtf8("中文", 950);
    EXPECT_EQ(DecodeText(gb, GB2312_CHARSET), u"中文");
    EXPECT_EQ(DecodeText(big5, CHINESEBIG5_CHARSET), u"中文");
    EXPECT_EQ(EncodeText(u"中文", CHINESEBIG5_CHARSET), big5);
}

TEST_F(CanvasTest, TextBytesAreDrawnInTheFontsCharset)
{
    // The same two bytes are one character in GB and another one in Big5.
    std::string gb = FromUtf8("中", 936);
    // Three drawings are compared: the GB bytes under GB2312, the same bytes under Big5, and the
    // Big5 bytes of the first character under Big5. The first must differ from the second and
    // match the third.
    Canvas().Font().SetCharset(GB2312_CHARSET);
    Canvas().TextOut(0, 0, gb);
    Sheet big5;
    big5.Canvas().Font().SetCharset(CHINESEBIG5_CHARSET);
    big5.Canvas().TextOut(0, 0, gb);
    Sheet utf;
    utf.Canvas().Font().SetCharset(CHINESEBIG5_CHARSET);
    utf.Canvas().TextOut(0, 0, FromUtf8("中", 950));
    int differing = 0;
    int sameAsBig5Text = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Each comparison adds 0 or 1, so the totals count pixels out of 20 x 20 = 400.
            differing += bitmap.Image().Pixel(x, y) != big5.bitmap.Image().Pixel(x, y);
            sameAsBig5Text += bitmap.Image().Pixel(x, y) == utf.bitmap.Image().Pixel(x, y);
        }
    // Without this check, two blank sheets would match each other perfectly.
    EXPECT_GT(Ink(Bounds(0, 0, 20, 20)), 10);
    EXPECT_GT(differing, 10);
    EXPECT_EQ(sameAsBig5Text, 400) << "GB bytes under GB2312 draw what Big5 bytes draw under Big5";
}

TEST_F(CanvasTest, DrawTextCentresASingleLine)
{
    TRect area = Bounds(0, 0, 120, 40);
    Canvas().DrawText("Mid", area, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    TSize extent = Canvas().TextExtent("Mid");
    TRect box = InkBox();
    // The free space is halved on each side: an extent of 20 x 14 would put the cell at 50, 13.
    // The ink may be smaller than its cell, hence bounds instead of equality.
    int cellLeft = (120 - extent.cx) / 2;
    int cellTop = (40 - extent.cy) / 2;
    EXPECT_GE(box.Left, cellLeft);
    EXPECT_LE(box.Right, cellLeft + extent.cx);
    EXPECT_GE(box.Top, cellTop);
    EXPECT_LE(box.Bottom, cellTop + extent.cy);
}

TEST_F(CanvasTest, DrawTextCalcRectMeasuresWithoutDrawing)
{
    // The rectangle starts empty at (10, 5), so its size afterwards is purely the measurement. The
    // ampersand marks the accelerator and takes no width.
    TRect r{10, 5, 10, 5};
    int height = Canvas().DrawText("&Open", r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r.Width(), Canvas().TextWidth("Open"));
    EXPECT_EQ(height, r.Height());
    EXPECT_EQ(Ink(Bounds(0, 0, 120, 40)), 0);

    // DT_NOPREFIX makes the ampersand ordinary text, and without that flag a doubled one stands
    // for a single visible one.
    TRect literal{0, 0, 0, 0};
    Canvas().DrawText("&Open", literal, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(literal.Width(), Canvas().TextWidth("&Open"));
    TRect doubled{0, 0, 0, 0};
    Canvas().DrawText("a&&b", doubled, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(doubled.Width(), Canvas().TextWidth("a&b"));

    // Carriage return and line feed together make one break, so the height is two lines and not
    // three.
    TRect lines{0, 0, 0, 0};
    Canvas().DrawText("one\r\ntwo", lines, DT_CALCRECT);
    EXPECT_EQ(lines.Height(), 2 * Canvas().TextHeight("one"));
}

TEST_F(CanvasTest, AcceleratorUnderlinesOnlyItsCharacter)
{
    TRect plain = Bounds(0, 0, 120, 40);
    Canvas().DrawText("Hi", plain, DT_SINGLELINE);
    TRect plainBox = InkBox();
    int plainInk = Ink(Bounds(0, 0, 120, 40));

    Sheet marked;
    TRect r = Bounds(0, 0, 120, 40);
    marked.Canvas().DrawText("&Hi", r, DT_SINGLELINE);
    TRect markedBox = marked.InkBox();
    // The strip below the plain text's ink is split at the width of the H: ink is required to the
    // left and forbidden to the right, with one column between left unchecked.
    int hWidth = Canvas().TextWidth("H");
    // The underline adds ink below the text, under the H alone.
    EXPECT_GT(marked.Ink(Bounds(0, 0, 120, 40)), plainInk);
    EXPECT_GT(markedBox.Bottom, plainBox.Bottom);
    EXPECT_GT(marked.Ink(Bounds(0, plainBox.Bottom, hWidth, 40 - plainBox.Bottom)), 0);
    EXPECT_EQ(marked.Ink(Bounds(hWidth + 1, plainBox.Bottom, 120 - hWidth - 1, 40 - plainBox.Bottom)), 0);
}

TEST_F(CanvasTest, FocusRectangleIsADottedInversionThatUndoesItself)
{
    TRect r = Bounds(10, 10, 20, 10);
    Canvas().DrawFocusRect(r);
    // The corners are counted once: 2 * 20 + 2 * 8 = 56 pixels. Every other one is inverted, so 28
    // are expected, give or take one.
    int perimeter = 2 * 20 + 2 * (10 - 2);
    int ink = Ink(r);
    EXPECT_EQ(ink, Ink(Bounds(0, 0, 120, 40)));
    EXPECT_GE(ink, perimeter / 2 - 1);
    EXPECT_LE(ink, perimeter / 2 + 1);
    EXPECT_EQ(Ink(r.Inflate(-1, -1)), 0);
    EXPECT_EQ(bitmap.Image().Pixel(10, 10), clBlack);
    EXPECT_EQ(bitmap.Image().Pixel(11, 10), clWhite);
    // Inverting the same dots again turns them back to white, which is how a focus rectangle is
    // removed.
    Canvas().DrawFocusRect(r);
    EXPECT_EQ(Ink(Bounds(0, 0, 120, 40)), 0);
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixelUnlessFixed)
{
    TBitmap glyph(4, 3);
    glyph.Canvas().Brush().SetColor(clOlive);
    glyph.Canvas().FillRect(Bounds(0, 0, 4, 3));
    // The top left pixel is a decoy; in a bitmap of three rows the bottom left one is (0, 2).
    glyph.Canvas().SetPixel(0, 0, clRed);
    EXPECT_EQ(glyph.TransparentColor(), clOlive);
    glyph.Canvas().SetPixel(0, 2, clLime);
    EXPECT_EQ(glyph.TransparentColor(), clLime);
    glyph.SetTransparentColor(clBlue);
    EXPECT_EQ(glyph.TransparentColor(), clBlue);
    // clDefault drops the fixed colour, so the pixel decides again. An empty bitmap has no such
    // pixel and answers clDefault itself.
    glyph.SetTransparentColor(clDefault);
    EXPECT_EQ(glyph.TransparentColor(), clLime);
    EXPECT_EQ(TBitmap().TransparentColor(), clDefault);
}

TEST(Bitmap, ReadsThePictureDataOfAResource)
{
    TBitmap source(3, 2);
    source.Canvas().SetPixel(2, 1, clRed);
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("qvx-ui-bmp-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string path = (folder / "glyph.bmp").string();
    ASSERT_TRUE(source.SaveToFile(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(folder);
    // Resources put the image's length before it.
    std::vector<std::uint8_t> data{std::uint8_t(file.size()), std::uint8_t(file.size() >> 8), 0, 0};
    data.reserve(data.size() + file.size());
    data.insert(data.end(), file.begin(), file.end());

    TBitmap glyph;
    TFiler filer;
    // DefineProperties registers a reader under the name "Data"; calling it by hand feeds the
    // bitmap as loading a resource would.
    glyph.DefineProperties(filer);
    ASSERT_NE(filer.FindBinary("Data"), nullptr);
    (*filer.FindBinary("Data"))(data);
    EXPECT_EQ(glyph.Width(), 3);
    EXPECT_EQ(glyph.Image().Pixel(2, 1), clRed);
    // The first four bytes announce 67305985 bytes but a single one follows, so the reader has to
    // throw.
    EXPECT_THROW((*filer.FindBinary("Data"))({1, 2, 3, 4, 5}), EConvertError);
}

TEST(Bitmap, ResizingKeepsThePixelsThatFit)
{
    TBitmap b(3, 3);
    b.Canvas().SetPixel(1, 1, clRed);
    // The change widens and shortens at once: (1, 1) lies in both sizes and survives, while (5, 1)
    // is new and comes up white.
    b.SetSize(6, 2);
    EXPECT_EQ(b.Width(), 6);
    EXPECT_EQ(b.Image().Pixel(1, 1), clRed);
    EXPECT_EQ(b.Image().Pixel(5, 1), clWhite);
    b.Clear();
    EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, MonochromeKeepsBlackAndWhitensTheRest)
{
    TBitmap b(2, 1);
    b.Canvas().SetPixel(0, 0, clBlack);
    b.Canvas().SetPixel(1, 0, clGray);
    b.SetMonochrome(true);
    EXPECT_EQ(b.Image().Pixel(0, 0), clBlack);
    EXPECT_EQ(b.Image().Pixel(1, 0), clWhite);
}

// A 6 x 4 glyph on olive with a red 2 x 2 centre.
void PaintGlyph(TBitmap& glyph)
{
    // The red covers columns 2 and 3 of rows 1 and 2, so the bottom left pixel stays olive and
    // becomes the transparent colour.
    glyph.SetSize(6, 4);
    glyph.Canvas().Brush().SetColor(clOlive);
    glyph.Canvas().FillRect(Bounds(0, 0, 6, 4));
    glyph.Canvas().Brush().SetColor(clRed);
    glyph.Canvas().FillRect(Bounds(2, 1, 2, 2));
}

TEST_F(CanvasTest, BrushCopyReplacesTheTransparentColourByTheBrush)
{
    TBitmap glyph;
    PaintGlyph(glyph);
    Canvas().Brush().SetColor(clBtnFace);
    // The source starts at column 3, so (10, 10) shows glyph pixel (3, 0), olive turned to the
    // brush colour, (10, 11) shows the red (3, 1), and (11, 11) the olive (4, 1). Column 13 lies
    // just past the copy.
    Canvas().BrushCopy(Bounds(10, 10, 3, 4), glyph, Bounds(3, 0, 3, 4), glyph.TransparentColor());
    EXPECT_EQ(bitmap.Image().Pixel(10, 10), ColorToRGB(clBtnFace));
    EXPECT_EQ(bitmap.Image().Pixel(10, 11), clRed);
    EXPECT_EQ(bitmap.Image().Pixel(11, 11), ColorToRGB(clBtnFace));
    EXPECT_EQ(bitmap.Image().Pixel(13, 10), clWhite);
}

TEST_F(CanvasTest, DrawLeavesOutTheTransparentColourOfATransparentBitmap)
{
    TBitmap glyph;
    PaintGlyph(glyph);
    // The same glyph is drawn opaque first, to show that the olive disappears because of the
    // transparent flag and not by itself.
    Canvas().Draw(0, 0, glyph);
    EXPECT_EQ(bitmap.Image().Pixel(0, 0), clOlive);
    glyph.SetTransparent(true);
    Canvas().Draw(20, 0, glyph);
    EXPECT_EQ(bitmap.Image().Pixel(20, 0), clWhite);
    EXPECT_EQ(bitmap.Image().Pixel(22, 1), clRed);
}

TEST_F(CanvasTest, FillMaskedPaintsTheSetBitsOnly)
{
    TBitmap mask(3, 2);
    // Black pixels are the set bits. Mask pixels (1, 0) and (2, 1) land at (11, 20) and (12, 21),
    // and the total of 2 rules out others.
    mask.Canvas().SetPixel(1, 0, clBlack);
    mask.Canvas().SetPixel(2, 1, clBlack);
    mask.SetMonochrome(true);
    Canvas().FillMasked(10, 20, mask, clBtnShadow);
    EXPECT_EQ(bitmap.Image().Pixel(11, 20), ColorToRGB(clBtnShadow));
    EXPECT_EQ(bitmap.Image().Pixel(12, 21), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Ink(Bounds(0, 0, 120, 40)), 2);
}

TEST_F(CanvasTest, ClippingOfTextRect)
{
    // Four wide letters need more than 6 columns, so ink from column 6 onwards would mean the
    // clipping failed.
    Canvas().TextRect(Bounds(0, 0, 6, 40), 0, 0, "WWWW");
    EXPECT_GT(Ink(Bounds(0, 0, 6, 40)), 0);
    EXPECT_EQ(Ink(Bounds(6, 0, 114, 40)), 0);
}

} // namespace
} // namespace plat
