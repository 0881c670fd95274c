/*
 * Builds the gallery form without a display, takes one picture of it and checks both the live
 * controls and the painted pixels. The fixture makes a new form for each of its tests; Find
 * reaches controls by component name, OnForm turns a control's rectangle into picture coordinates,
 * and Count counts pixels of one colour there. The picture dates from construction, so tests that
 * change the form afterwards read control properties instead. The last test uses no fixture: it
 * runs the gallery program as a separate process and looks at the PNG it leaves.
 */
#include "tools/gallery/GalleryForm.h"

#include "controls/BtChkBox.h"
#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "controls/FDbChkBox.h"
#include "controls/GSpdBtn.h"
#include "controls/QvxEdit.h"
#include "controls/SelectPnl.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/dbctrls/DBCheckBox.h"
#include "platform/ui/dbctrls/DBEdit.h"
#include "platform/ui/dbctrls/DBRadioGroup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace gallery {
namespace {

using namespace plat;

// Initialised before main runs the tests, so the variable is set before a fixture creates a form.
// The final 1 replaces a value already in the environment.
const bool kOffscreen = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return true;
}();

class GalleryFormTest : public ::testing::Test {
protected:
    GalleryFormTest()
        : form(TfrmGallery::Create(QVX_GLYPH_LIBRARY))
    {
        form->Show();
        // What Show has queued must be handled first, or the picture could miss painting still to
        // be done.
        Application().ProcessMessages();
        image = form->GetFormImage();
    }
    ~GalleryFormTest() override
    {
        form->Free();
        Application().ProcessMessages();
    }

    template <class T>
    T& Find(const char* name)
    {
        // The cast gives null both for a missing component and for one of another class. The
        // expectation records the name; the exception then ends the test, as a reference has to be
        // returned and ASSERT_NE cannot be used in a function with a result.
        auto* control = dynamic_cast<T*>(form->FindComponent(name));
        EXPECT_NE(control, nullptr) << name;
        if (!control)
            throw std::runtime_error(std::string("no ") + name);
        return *control;
    }

    // A rectangle of the control's client area in the image of the form.
    TRect OnForm(const TControl& control, const TRect& rect) const
    {
        // The form's own offset is the starting value, so the loop adds client offsets only for
        // parents between control and form. A control at (10, 20) in a panel at (100, 50) whose
        // client offset is (2, 2) adds (112, 72).
        TPoint origin = form->ClientOffset();
        for (const TControl* c = &control; c && c != form; c = c->Parent()) {
            origin.X += c->Left();
            origin.Y += c->Top();
            if (c->Parent() && c->Parent() != form) {
                TPoint inner = c->Parent()->ClientOffset();
                origin.X += inner.X;
                origin.Y += inner.Y;
            }
        }
        return rect.Offset(origin.X, origin.Y);
    }

    int Count(TColor color, const TRect& area) const
    {
        int count = 0;
        // System colours such as clActiveCaption must become plain RGB before they can equal a
        // pixel. Only exact matches count, so blended edge pixels are left out, and the area is
        // clipped to the picture.
        TColor rgb = ColorToRGB(color);
        for (int y = std::max(area.Top, 0); y < area.Bottom && y < image->Height(); ++y)
            for (int x = std::max(area.Left, 0); x < area.Right && x < image->Width(); ++x)
                count += image->Image().Pixel(x, y) == rgb;
        return count;
    }

    // Created without an owner, so the destructor has to free it.
    TfrmGallery* form;
    std::unique_ptr<TBitmap> image;
};

TEST_F(GalleryFormTest, HoldsEveryControlOfTheFrameworkAndTheStandardOnes)
{
    for (const char* name : {"chkChecked", "sbnAdd", "f2bCode", "pgcMain", "selRange", "selList", "selChoice",
                             "lblName", "edtName", "medDate", "memNotes", "btnOK", "bbnCancel", "sbnPlain",
                             "chkStandard", "rgpMode", "cboStyle", "lstItems", "lvwRows", "tvwTree", "pnlInfo",
                             "grdCells", "pgcStandard", "tstTabs", "stbStatus", "MainMenu"})
        EXPECT_NE(form->FindComponent(name), nullptr) << name;
    EXPECT_EQ(Find<qvx::TSelectPanel>("selList").Style(), qvx::TSelectStyle::sp_Discrete);
    EXPECT_EQ(Find<qvx::TSelectPanel>("selList").Width(), 200) << "a panel read from a resource keeps its size";
    // Compares addresses: the button must refer to this form's own edtCode object.
    EXPECT_EQ(Find<qvx::TF2Button>("f2bCode").F2Control(), &Find<TWinControl>("edtCode"));
}

// The data-aware controls show the first of the gallery's rows and follow
// the navigator.
TEST_F(GalleryFormTest, TheDataAwareControlsShowTheGallerysRows)
{
    EXPECT_TRUE(Find<qvx::TFDbCheckBox>("chkDataYes").Checked());
    EXPECT_FALSE(Find<TDBCheckBox>("chkDataStd").Checked());
    EXPECT_EQ(Find<TDBEdit>("edtDataName").Text(), "Scrap");
    EXPECT_EQ(Find<TDBRadioGroup>("rgpDataKind").ItemIndex(), 0);
    EXPECT_NE(form->FindComponent("navData"), nullptr);
    EXPECT_NE(form->FindComponent("grdData"), nullptr);
    EXPECT_NE(form->FindComponent("cboDataKind"), nullptr);
#ifndef QVX_LINE7
    EXPECT_EQ(Find<qvx::TQvBtnDBEdit>("edtDataLabelled").Text(), "Scrap");
#endif
    // Only the data set is moved; the controls can get the second row's values solely through
    // their data binding.
    Find<TDataSet>("cdsGallery").Next();
    Application().ProcessMessages();
    EXPECT_FALSE(Find<qvx::TFDbCheckBox>("chkDataYes").Checked());
    EXPECT_EQ(Find<TDBEdit>("edtDataName").Text(), "Sample");
    EXPECT_EQ(Find<TDBRadioGroup>("rgpDataKind").ItemIndex(), 1);
}

TEST_F(GalleryFormTest, TheImageIsNotBlank)
{
    // Every second pixel in both directions is sampled, about a quarter of the picture.
    std::set<TColor> colors;
    for (int y = 0; y < image->Height(); y += 2)
        for (int x = 0; x < image->Width(); x += 2)
            colors.insert(image->Image().Pixel(x, y));
    EXPECT_GT(colors.size(), 20u);
    EXPECT_EQ(image->Width(), form->Width());
}

TEST_F(GalleryFormTest, CheckBoxPicturesAreWhereTheirAlignmentPutsThem)
{
    auto& checked = Find<qvx::TBitCheckBox>("chkChecked");
    auto& unchecked = Find<qvx::TBitCheckBox>("chkUnchecked");
    // Named after the side its picture is expected on, not after the component.
    auto& right = Find<qvx::TBitCheckBox>("chkLeft");
    EXPECT_GT(Count(clBlue, OnForm(checked, checked.PictureRect())), 10) << "the tick";
    EXPECT_EQ(Count(clBlue, OnForm(unchecked, unchecked.PictureRect())), 0);
    EXPECT_GT(Count(clBlack, OnForm(unchecked, unchecked.PictureRect())), 10) << "the box's edge";
    TRect picture = right.PictureRect();
    EXPECT_EQ(picture.Right, right.Width()) << "picture at the right edge";
    EXPECT_GT(Count(clBlue, OnForm(right, picture)), 10);
}

TEST_F(GalleryFormTest, SpeedButtonsShowTheirLibraryPictures)
{
    auto& remove = Find<qvx::TGSpeedButton>("sbnDelete");
    auto& add = Find<qvx::TGSpeedButton>("sbnAdd");
    auto& f2 = Find<qvx::TF2Button>("f2bCode");
    auto& edit = Find<TWinControl>("edtCode");
    TRect all{0, 0, 25, 25};
    EXPECT_GT(Count(RGB(200, 0, 0), OnForm(remove, all)), 20) << "the red cross of picture 4";
    EXPECT_GT(Count(RGB(0, 140, 0), OnForm(add, all)), 10) << "the green plus of picture 1";
    // The button stands two pixels right of the edit and is as wide as the edit is high: an edit
    // at 100 that is 80 wide puts it at 182.
    EXPECT_EQ(f2.Left(), edit.Left() + edit.Width() + 2);
    EXPECT_EQ(f2.Width(), edit.Height());
    EXPECT_GT(Count(clBlack, OnForm(f2, TRect{0, 0, f2.Width(), f2.Height()})), 6) << "the three dots of picture 8";
    EXPECT_EQ(Find<qvx::TGSpeedButton>("sbnUnassigned").Caption(), "41");
}

TEST_F(GalleryFormTest, TheExtendedPageControlDrawsItsTabsOverTheHiddenOne)
{
    auto& pages = Find<qvx::TExtPageControl>("pgcMain");
    // Stops here on a wrong count, as the lines below index tabs 0 and 1.
    ASSERT_EQ(pages.TabCount(), 3);
    // Leaves out the tab's border. More than half of what remains must have the caption colour,
    // which leaves room for the text: a 60 by 20 tab shrinks to 56 by 16, so over 448 pixels.
    TRect active = pages.TabRect(0).Inflate(-2, -2);
    EXPECT_GT(Count(clActiveCaption, OnForm(pages, active)), active.Width() * active.Height() / 2);
    TRect udf = pages.TabRect(1);
    EXPECT_EQ(pages.PageOfTab(1)->Caption(), "UDF");
    EXPECT_GT(Count(clInactiveCaption, OnForm(pages, udf)), udf.Width() * udf.Height() / 2);
}

TEST(GalleryProgram, SavesThePngByTheDocumentedCommand)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "qvx-gallery-test";
    std::filesystem::create_directories(dir);
    std::filesystem::path png = dir / "gallery.png";
    // Removes the result of an earlier run, so that the file's existence proves this run wrote it.
    std::filesystem::remove(png);
    std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + QVX_GALLERY_EXE
        + "' --png '" + png.string() + "' --glyphs '" + QVX_GLYPH_LIBRARY + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 4000u);
    // Sets no variable itself; the child process inherits the platform chosen by kOffscreen.
    EXPECT_NE(std::system((std::string("'") + QVX_GALLERY_EXE + "' --bogus 2>/dev/null").c_str()), 0);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace gallery
