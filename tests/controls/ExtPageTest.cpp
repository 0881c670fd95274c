/*
 * Tests a page control that draws its own tabs, by rendering it and looking at the pixels. The
 * fixture makes three pages, of which the first is active. An inactive tab is compared in full
 * with a picture the test draws itself, the active tab by single pixels and colour counts. The
 * last test puts a handler in place of the default drawing.
 */
#include "controls/ExtPage.h"

#include "platform/ui/Bitmap.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx {
namespace {

using namespace plat;

class ExtPageControlTest : public test::FormFixtureBase, public ::testing::Test {
protected:
    ExtPageControlTest()
    {
        pages = Add<TExtPageControl>("pgcMain", 10, 10);
        pages->SetBounds(10, 10, 300, 150);
        // The captions differ, so a tab drawn with another page's caption does not match its
        // expected picture.
        for (const char* caption : {"A", "BBBBBBBB", "CC"}) {
            auto* sheet = new TTabSheet(form);
            sheet->SetCaption(caption);
            sheet->SetPageControl(pages);
        }
    }

    // The inactive tab as the default drawing must look: inactive-caption
    // face, the caption centred below a top moved down by 2.
    std::unique_ptr<TBitmap> ExpectedInactiveTab(const TRect& rect, const std::string& caption)
    {
        auto image = std::make_unique<TBitmap>(rect.Width(), rect.Height());
        TCanvas& canvas = image->Canvas();
        canvas.Font().Assign(pages->Font());
        canvas.Font().SetColor(clInactiveCaptionText);
        canvas.Brush().SetColor(clInactiveCaption);
        canvas.FillRect(Bounds(0, 0, rect.Width(), rect.Height()));
        // A clear brush keeps the text from painting a background of its own over the fill.
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        // For a tab 20 high the text is centred between 2 and 20, around 11 instead of 10, so it
        // sits one pixel lower.
        TRect text{0, 2, rect.Width(), rect.Height()};
        canvas.DrawText(caption, text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        return image;
    }

    static bool SameArea(const TBitmap& image, const TRect& area, const TBitmap& expected)
    {
        // The area is in the image's coordinates, while the expected picture starts at 0, 0 and
        // must be at least as large as the area.
        for (int y = 0; y < area.Height(); ++y)
            for (int x = 0; x < area.Width(); ++x)
                if (image.Image().Pixel(area.Left + x, area.Top + y) != expected.Image().Pixel(x, y))
                    return false;
        return true;
    }

    TExtPageControl* pages = nullptr;
};

TEST_F(ExtPageControlTest, ItsTabsAreOwnerDrawn)
{
    // The window is created first, so that its style can be read.
    pages->HandleNeeded();
    EXPECT_TRUE(pages->WindowParams().Style & TCS_OWNERDRAWFIXED);
    EXPECT_TRUE(pages->IsOwnerDrawn());
}

TEST_F(ExtPageControlTest, AHiddenTabIsSkippedWhenCaptionsAreDrawn)
{
    pages->Pages(1)->SetTabVisible(false);
    // Tab indexes count visible tabs only, page indexes count hidden pages too. With page 1
    // hidden, page 2 becomes tab 1.
    ASSERT_EQ(pages->TabCount(), 2);
    TRect tab = pages->TabRect(1);
    auto image = test::Render(*pages);
    EXPECT_TRUE(SameArea(*image, tab, *ExpectedInactiveTab(tab, "CC"))) << "tab 1 is the third page";
    // The wrong caption must not match, which shows that the comparison can tell the two apart.
    EXPECT_FALSE(SameArea(*image, tab, *ExpectedInactiveTab(tab, "BBBBBBBB")));
}

TEST_F(ExtPageControlTest, TheActiveTabIsShrunkAndInTheActiveCaptionColours)
{
    TRect tab = pages->TabRect(0);
    auto image = test::Render(*pages);
    TRect inner = tab.Inflate(-2, -2);
    EXPECT_EQ(image->Image().Pixel(inner.Left, inner.Top), ColorToRGB(clActiveCaption));
    // Right and Bottom lie just outside the rectangle, so its last pixel is one less in each
    // direction.
    EXPECT_EQ(image->Image().Pixel(inner.Right - 1, inner.Bottom - 1), ColorToRGB(clActiveCaption));
    EXPECT_NE(image->Image().Pixel(tab.Left, tab.Top), ColorToRGB(clActiveCaption)) << "2 pixels are left out";
    EXPECT_GT(test::CountPixels(*image, clCaptionText, inner), 0);

    TRect second = pages->TabRect(1);
    EXPECT_EQ(image->Image().Pixel(second.Left, second.Top), ColorToRGB(clInactiveCaption));
    // The inset of 3 pixels keeps the edges of the tab out of the count.
    EXPECT_EQ(test::CountPixels(*image, clActiveCaption, second.Inflate(-3, -3)), 0);
}

// A tab is as wide as its caption in the plain font; the active tab's bold
// caption must not run into (and be cut at) the tab's edges.
TEST_F(ExtPageControlTest, TheActiveTabsCaptionStaysInsideItsTab)
{
    pages->Pages(0)->SetCaption("Work-order system parameters");
    TRect inner = pages->TabRect(0).Inflate(-2, -2);
    auto image = test::Render(*pages);
    EXPECT_GT(test::CountPixels(*image, clCaptionText, inner), 0);
    // Looks at the first and the last column of the inner area, each one pixel wide. Caption
    // pixels there would mean that the text reaches the edge.
    EXPECT_EQ(test::CountPixels(*image, clCaptionText, TRect{inner.Left, inner.Top, inner.Left + 1, inner.Bottom}), 0);
    EXPECT_EQ(test::CountPixels(*image, clCaptionText, TRect{inner.Right - 1, inner.Top, inner.Right, inner.Bottom}), 0);
}

TEST_F(ExtPageControlTest, OnDrawTabReplacesTheDefaultDrawing)
{
    std::vector<std::string> calls;
    pages->OnDrawTab = [&](TObject* sender, int index, TRect rect, bool active) {
        EXPECT_EQ(sender, pages);
        EXPECT_EQ(rect, pages->TabRect(index));
        calls.push_back(std::to_string(index) + (active ? " active" : ""));
    };
    auto image = test::Render(*pages);
    // The inactive tabs come first, in the order of their indexes, and the active tab is drawn
    // last.
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "2", "0 active"}));
    // The handler paints nothing, so this colour could only come from the default drawing.
    EXPECT_EQ(test::CountPixels(*image, clActiveCaption, Bounds(0, 0, pages->Width(), pages->Height())), 0);
}

} // namespace
} // namespace qvx
