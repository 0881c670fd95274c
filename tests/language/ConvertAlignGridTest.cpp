/*
 * Runs ConvertForm over a form whose alignment grid carries a text, a hint, fonts and lists set
 * for one cell, one column and one row. Under GB to Big5 with grids each of them must be converted
 * exactly once; with grids switched off or under a font-only type they must stay as set. The
 * installation is declared before the form, because the form creates the converter.
 */
#include "language/CodeConverter.h"

#include "platform/ui/Form.h"
#include "platform/ui/StringAlignGrid.h"
#include "tests/language/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace qvx {
namespace {

using test::Big5;
using test::GB;
using test::LanguageInstallation;

// An alignment grid with a GB text, an Arial GB font and a GB list in every
// place the converter reaches.
class AlignGridForm {
public:
    AlignGridForm()
    {
        grid->SetCells(1, 2, GB("格"));
        grid->SetCellHint(1, 2, GB("提示"));
        // The tests read fonts and lists after these locals have gone, so they depend on the grid
        // keeping its own copies.
        plat::TFont arial;
        arial.SetName("Arial");
        arial.SetCharset(plat::GB2312_CHARSET);
        const plat::TStringList lines{GB("单"), GB("报废")};
        grid->SetCellFont(1, 2, &arial);
        grid->SetCellStrings(1, 2, &lines);
        grid->SetColFont(3, &arial);
        grid->SetFixedColFont(3, &arial);
        grid->SetColStrings(3, &lines);
        grid->SetRowFont(4, &arial);
        grid->SetFixedRowFont(4, &arial);
        grid->SetRowStrings(4, &lines);
    }

    // The pointers are fetched from the grid on each call, so a font object replaced by the
    // conversion is seen too. The index runs from 0 to kFonts - 1 and is not checked; a new entry
    // needs a higher kFonts.
    plat::TFont* Fonts(int i) const
    {
        plat::TFont* fonts[] = {grid->CellFont(1, 2), grid->ColFont(3), grid->FixedColFont(3), grid->RowFont(4),
                                grid->FixedRowFont(4)};
        return fonts[i];
    }
    static constexpr int kFonts = 5;

    plat::TStringList* Lists(int i) const
    {
        plat::TStringList* lists[] = {grid->CellStrings(1, 2), grid->ColStrings(3), grid->RowStrings(4)};
        return lists[i];
    }
    static constexpr int kLists = 3;

    plat::TForm form{nullptr};
    plat::TStringAlignGrid* grid = new plat::TStringAlignGrid(&form);
    TCodeConverter* converter = new TCodeConverter(&form);
};

TEST(ConvertAlignGridTest, GBToBig5WithGridsConvertsEveryTextFontAndListOnce)
{
    LanguageInstallation install(936, "950");
    AlignGridForm f;
    f.converter->ConvertForm(f.form, true);

    // Converted a second time by the string grid's rule the text would no longer be this Big5.
    EXPECT_EQ(f.grid->Cells(1, 2), Big5("格"));
    EXPECT_EQ(f.grid->CellHint(1, 2), Big5("提示"));
    for (int i = 0; i < AlignGridForm::kFonts; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.Fonts(i)->Name(), "SimSun");
        EXPECT_EQ(f.Fonts(i)->Charset(), plat::CHINESEBIG5_CHARSET);
    }
    for (int i = 0; i < AlignGridForm::kLists; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.Lists(i)->Text(), Big5("單\r\n報廢\r\n"));
    }
    EXPECT_EQ(f.grid->CellFont(1, 1), nullptr) << "cells without a font of their own get none";
    EXPECT_EQ(f.grid->CellStrings(1, 1), nullptr);
}

TEST(ConvertAlignGridTest, LeftAloneWithoutGridsOrUnderAFontOnlyType)
{
    struct Case {
        int System;
        const char* UI;
        bool WithGrids;
    };
    // The first case is stopped by the flag alone, the second by the type: grids are asked for,
    // but 950 with 936 gives ctGBFont.
    const Case cases[] = {{936, "950", false}, {950, "936", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.UI);
        LanguageInstallation install(c.System, c.UI);
        AlignGridForm f;
        f.converter->ConvertForm(f.form, c.WithGrids);
        EXPECT_EQ(f.grid->Cells(1, 2), GB("格"));
        EXPECT_EQ(f.grid->CellHint(1, 2), GB("提示"));
        // The name is the telling part: a font treated by the converter would be SimSun.
        for (int i = 0; i < AlignGridForm::kFonts; ++i)
            EXPECT_EQ(f.Fonts(i)->Name(), "Arial") << i;
        for (int i = 0; i < AlignGridForm::kLists; ++i)
            EXPECT_EQ(f.Lists(i)->Text(), GB("单\r\n报废\r\n")) << i;
    }
}

} // namespace
} // namespace qvx
