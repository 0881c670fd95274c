/*
 * Checks a string grid whose cells, columns and rows can each carry a font, an alignment, a hint
 * or a list of strings, and which of them wins where they meet. The fixture fills a 4 by 4 grid
 * and notes the font name on the canvas each time a cell is drawn, so after Paint the tests can
 * compare what was drawn with what the grid reports. Colour and position are judged from grabbed
 * pixels. The last test creates the grid from form resource text instead.
 */
#include "platform/ui/StringAlignGrid.h"

#include "platform/classes/FormResources.h"
#include "platform/ui/Application.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/qt/QtPeer.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace plat {
namespace {

void Dress(TFont& font, const std::string& name, TColor color)
{
    font.SetName(name);
    font.SetColor(color);
}

// Pixels of the area whose red stands clearly above green and blue.
int CountRedPixels(TWinControl& control, const TRect& area)
{
    // Grabbing paints the widget, so the drawing handler runs again on each count.
    QImage image = qt::WidgetOf(control)->grab().toImage();
    int count = 0;
    for (int y = area.Top; y < area.Bottom && y < image.height(); ++y)
        for (int x = area.Left; x < area.Right && x < image.width(); ++x) {
            QRgb p = image.pixel(x, y);
            // A margin of 80 also catches the paler edges of red letters: half red on white, (255,
            // 128, 128), counts. Black, white and grey never do, since their three parts are
            // equal.
            if (qRed(p) > qGreen(p) + 80 && qRed(p) > qBlue(p) + 80)
                ++count;
        }
    return count;
}

// The four columns of 80 pixels take about 320 of the grid's 380, so no column is out of sight.
// Each test must call Paint before it reads drawnWith.
class StringAlignGridTest : public test::FormFixture {
protected:
    StringAlignGridTest()
    {
        grid = Add<TStringAlignGrid>(10, 10);
        grid->SetBounds(10, 10, 380, 200);
        grid->SetColCount(4);
        grid->SetRowCount(4);
        grid->SetDefaultColWidth(80);
        // The name to expect where no cell, column or row font applies.
        grid->Font().SetName("GridFace");
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                grid->SetCells(c, r, "WWWW");
        // The grid has already chosen the font when it calls this, so the canvas tells which one
        // the cell's text gets.
        grid->OnDrawCell = [this](TObject*, int col, int row, TRect, TGridDrawState) {
            drawnWith[{col, row}] = grid->Canvas().Font().Name();
        };
    }

    // Paints the grid; drawnWith then holds the face each cell was drawn in.
    void Paint()
    {
        form->Show();
        qt::WidgetOf(*grid)->grab();
    }

    TStringAlignGrid* grid;
    std::map<std::pair<int, int>, std::string> drawnWith;
};

// A cell's own font comes first, then the column's, then the row's, then the grid's. Row 0 takes
// the fixed column font in place of the column font, and column 0 the fixed row font in place of
// the row font.
TEST_F(StringAlignGridTest, CellsAreDrawnInTheirOwnFontElseTheColumnsElseTheRowsElseTheGrids)
{
    TFont cell;
    Dress(cell, "CellFace", clBlack);
    TFont column;
    Dress(column, "ColFace", clRed);
    TFont fixedColumn;
    Dress(fixedColumn, "FixedColFace", clBlack);
    TFont row;
    Dress(row, "RowFace", clBlack);
    TFont fixedRow;
    Dress(fixedRow, "FixedRowFace", clBlack);
    grid->SetColFont(2, &column);
    grid->SetFixedColFont(2, &fixedColumn);
    grid->SetRowFont(3, &row);
    grid->SetFixedRowFont(3, &fixedRow);
    grid->SetCellFont(2, 3, &cell);
    Paint();

    struct Case {
        int Col;
        int Row;
        const char* Face;
    };
    // In column 2 and row 3 all three levels meet and the cell wins. Cell (2, 0) is in the fixed
    // row, so it shows FixedColFace, and (0, 3) in the fixed column shows FixedRowFace. Cell (0,
    // 0) has neither and falls back to the grid's font.
    const Case cases[] = {
        {2, 3, "CellFace"}, {2, 1, "ColFace"}, {2, 0, "FixedColFace"}, {1, 3, "RowFace"},
        {0, 3, "FixedRowFace"}, {1, 1, "GridFace"}, {0, 0, "GridFace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Col << "," << c.Row);
        // A cell that wasn't drawn yields an empty name from the map and fails here.
        EXPECT_EQ(drawnWith[std::pair(c.Col, c.Row)], c.Face);
        EXPECT_STREQ(grid->DrawingFont(c.Col, c.Row).Name().c_str(), c.Face);
    }
    EXPECT_GT(CountRedPixels(*grid, grid->CellRect(2, 2)), 0) << "the column's red font reaches the screen";
    EXPECT_EQ(CountRedPixels(*grid, grid->CellRect(1, 2)), 0);
    EXPECT_EQ(CountRedPixels(*grid, grid->CellRect(2, 3)), 0) << "the cell's own black font wins";

    // A null font removes the cell's own. The column and the row both still have one, and the
    // column's is used.
    grid->SetCellFont(2, 3, nullptr);
    EXPECT_EQ(grid->CellFont(2, 3), nullptr);
    EXPECT_EQ(grid->DrawingFont(2, 3).Name(), "ColFace");
}

TEST_F(StringAlignGridTest, TextFollowsTheCellsColumnsOrRowsAlignment)
{
    // AlignCell returns the alignment in effect, not just the one set for the cell: the column
    // decides before the row, and left is used where nothing is set.
    grid->SetAlignCol(2, taRightJustify);
    grid->SetAlignRow(2, taCenter);
    grid->SetAlignCell(1, 1, taRightJustify);
    EXPECT_EQ(grid->AlignCell(2, 2), taRightJustify) << "the column before the row";
    EXPECT_EQ(grid->AlignCell(1, 2), taCenter);
    EXPECT_EQ(grid->AlignCell(3, 3), taLeftJustify);
    // A single letter is narrower than half of the 80-pixel column, so its ink falls on one side
    // only.
    grid->SetCells(2, 1, "W");
    grid->SetCells(3, 1, "W");
    Paint();

    // Counts the pixels that differ from the grid's colour in each half of a cell. An 80-pixel
    // cell is split at 40, and the half without text must count exactly 0.
    auto inkLeftAndRight = [this](int col, int row) {
        TRect cell = grid->CellRect(col, row);
        TRect left{cell.Left, cell.Top, cell.Left + cell.Width() / 2, cell.Bottom};
        TRect right{cell.Left + cell.Width() / 2, cell.Top, cell.Right, cell.Bottom};
        return std::pair{test::CountPixelsNot(*grid, grid->Color(), left),
                         test::CountPixelsNot(*grid, grid->Color(), right)};
    };
    auto [rightAlignedLeft, rightAlignedRight] = inkLeftAndRight(2, 1);
    EXPECT_EQ(rightAlignedLeft, 0);
    EXPECT_GT(rightAlignedRight, 0);
    auto [leftAlignedLeft, leftAlignedRight] = inkLeftAndRight(3, 1);
    EXPECT_GT(leftAlignedLeft, 0);
    EXPECT_EQ(leftAlignedRight, 0);
}

TEST_F(StringAlignGridTest, HintsAndStringListsBelongToTheirCellColumnOrRow)
{
    EXPECT_EQ(grid->CellHint(1, 1), "");
    EXPECT_EQ(grid->CellStrings(1, 1), nullptr);
    EXPECT_EQ(grid->ColStrings(1), nullptr);
    EXPECT_EQ(grid->ColFont(1), nullptr);
    grid->SetCellHint(1, 1, "tip");
    const TStringList lines{"a", "b"};
    grid->SetCellStrings(1, 1, &lines);
    grid->SetColStrings(2, &lines);
    grid->SetRowStrings(3, &lines);
    EXPECT_EQ(grid->CellHint(1, 1), "tip");
    ASSERT_NE(grid->CellStrings(1, 1), nullptr);
    // Each line ends with CR LF, the last one too.
    EXPECT_EQ(grid->CellStrings(1, 1)->Text(), "a\r\nb\r\n");
    EXPECT_NE(grid->CellStrings(1, 1), &lines) << "a copy is kept";
    EXPECT_EQ(grid->ColStrings(2)->Count(), 2);
    EXPECT_EQ(grid->RowStrings(3)->Count(), 2);
    // Column 3 has no list although row 3 has one: columns and rows are kept apart, even under the
    // same number.
    EXPECT_EQ(grid->ColStrings(3), nullptr);
    grid->SetColStrings(2, nullptr);
    EXPECT_EQ(grid->ColStrings(2), nullptr);
}

TEST(StringAlignGridResourceTest, ResourcesCreateItWithTheStringGridsProperties)
{
    // The classes are registered first, so that the names in the resource text can be turned into
    // objects.
    RegisterUiClasses();
    constexpr const char* kForm = R"(object frmAlign: TForm
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  object grdAlign: TStringAlignGrid
    Left = 8
    Top = 8
    ColCount = 3
    RowCount = 6
    Alignment = taCenter
  end
end
)";
    TComponent* root = CreateComponentFromResource(kForm, "Align.dfm", nullptr);
    auto* form = dynamic_cast<TForm*>(root);
    ASSERT_NE(form, nullptr);
    auto* grid = dynamic_cast<TStringAlignGrid*>(form->FindComponent("grdAlign"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->Alignment(), taCenter);
    // No alignment was set for the cell, its column or its row, so the grid's own Alignment
    // applies.
    EXPECT_EQ(grid->AlignCell(1, 1), taCenter);
    EXPECT_TRUE(grid->InheritsFrom(TStringGrid::StaticClass()));
    // The form owns the grid, so freeing it is enough; ProcessMessages then handles what is still
    // waiting before the test ends.
    form->Free();
    Application().ProcessMessages();
}

} // namespace
} // namespace plat
