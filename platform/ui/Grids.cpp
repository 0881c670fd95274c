/*
 * Draws a grid of cells and moves a current cell through it by keys and mouse, with a variant that
 * stores and edits a text per cell. Moves from keys, clicks and SetCol or SetRow meet in
 * FocusCell, which clamps the target and asks OnSelectCell, while the count setters correct the
 * current cell directly. CellRect is the one source of cell geometry, used by both hit testing and
 * painting. Painting prepares the background, font and lines of a cell and then hands it to the
 * virtual DrawCell, where TStringGrid adds its text before the event runs.
 */
#include "platform/ui/Grids.h"

#include "platform/ui/ControlProps.h"

namespace plat {

namespace {

const TTypeInfo& GridOptionsTypeInfo()
{
    // The names stand in the bit order of TGridOption (goFixedVertLine is bit 0, goThumbTracking
    // bit 14); a new option has to take the same place in both lists.
    static const TTypeInfo element = TTypeInfo::Enumeration(
        "TGridOption", {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                        "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving", "goEditing",
                        "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"});
    static const TTypeInfo type = TTypeInfo::SetOf("TGridOptions", element);
    return type;
}

} // namespace

const TClassInfo& TCustomGrid::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TCustomGrid, TWinControl>("TCustomGrid").Build();
    return info;
}

TCustomGrid::TCustomGrid(TComponent* owner)
    : TWinControl(owner)
{
    SetBounds(0, 0, 320, 120);
    SetColor(clWindow);
    SetTabStop(true);
}

// Keeps at least one column that is not fixed. The fixed count is cut before the current column,
// which is clamped against it: going from 5 columns to 1 turns FixedCols 1 into 0 and Col into 0.
// Growing again does not bring the old values back, and OnSelectCell is not asked.
void TCustomGrid::SetColCount(int count)
{
    m_colCount = std::max(count, 1);
    m_fixedCols = std::min(m_fixedCols, m_colCount - 1);
    m_col = std::clamp(m_col, m_fixedCols, m_colCount - 1);
    Invalidate();
}

void TCustomGrid::SetRowCount(int count)
{
    m_rowCount = std::max(count, 1);
    m_fixedRows = std::min(m_fixedRows, m_rowCount - 1);
    m_row = std::clamp(m_row, m_fixedRows, m_rowCount - 1);
    Invalidate();
}

// The limit is the present column count, so ColCount has to be raised before a larger FixedCols
// can hold. The current column is pushed right when the fixed ones would cover it.
void TCustomGrid::SetFixedCols(int count)
{
    m_fixedCols = std::clamp(count, 0, m_colCount - 1);
    m_col = std::max(m_col, m_fixedCols);
    Invalidate();
}

void TCustomGrid::SetFixedRows(int count)
{
    m_fixedRows = std::clamp(count, 0, m_rowCount - 1);
    m_row = std::max(m_row, m_fixedRows);
    Invalidate();
}

void TCustomGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = std::max(width, 0);
    // A new default also drops the widths set for single columns, so SetColWidths has to come
    // after it.
    m_colWidths.clear();
    Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int height)
{
    m_defaultRowHeight = std::max(height, 0);
    m_rowHeights.clear();
    Invalidate();
}

int TCustomGrid::ColWidths(int col) const
{
    auto it = m_colWidths.find(col);
    return it == m_colWidths.end() ? m_defaultColWidth : it->second;
}

// Stores an override even when the width equals the default. The column is not checked against
// ColCount, so a width may be set before the column exists.
void TCustomGrid::SetColWidths(int col, int width)
{
    m_colWidths[col] = std::max(width, 0);
    Invalidate();
}

int TCustomGrid::RowHeights(int row) const
{
    auto it = m_rowHeights.find(row);
    return it == m_rowHeights.end() ? m_defaultRowHeight : it->second;
}

void TCustomGrid::SetRowHeights(int row, int height)
{
    m_rowHeights[row] = std::max(height, 0);
    Invalidate();
}

// Adds up the cells before this one, each with a one-pixel gap after it. With the default sizes of
// 64 by 24, cell (2, 1) starts at x = 2 * 65 = 130 and y = 25, which gives {130, 25, 194, 49}. An
// index outside the grid gives an empty rectangle.
TRect TCustomGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount)
        return {};
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += ColWidths(c) + 1;
    int y = 0;
    for (int r = 0; r < row; ++r)
        y += RowHeights(r) + 1;
    return Bounds(x, y, ColWidths(col), RowHeights(row));
}

// The gaps belong to no cell: with default widths x = 64 misses and x = 65 hits column 1. When
// nothing is hit, col and row keep the values the caller gave them.
bool TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    for (int r = 0; r < m_rowCount; ++r)
        for (int c = 0; c < m_colCount; ++c)
            if (CellRect(c, r).Contains({x, y})) {
                col = c;
                row = r;
                return true;
            }
    return false;
}

// The target is clamped to the cells that are not fixed, so callers may pass positions one step
// outside the grid. A move that ends on the current cell answers true without asking OnSelectCell.
// The handler sees the clamped target while Col and Row still hold the old cell.
bool TCustomGrid::FocusCell(int col, int row)
{
    col = std::clamp(col, m_fixedCols, m_colCount - 1);
    row = std::clamp(row, m_fixedRows, m_rowCount - 1);
    if (col == m_col && row == m_row)
        return true;
    bool canSelect = true;
    OnSelectCell(this, col, row, canSelect);
    if (!canSelect)
        return false;
    m_col = col;
    m_row = row;
    Invalidate();
    return true;
}

bool TCustomGrid::WantsKey(std::uint16_t key, TShiftState) const
{
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || (key == VK_TAB && (m_options & goTabs));
}

void TCustomGrid::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // The inherited handling runs first and gets the key by reference, so the switch works on
    // whatever it left there.
    TWinControl::KeyDown(key, shift);
    switch (key) {
    case VK_UP:
        FocusCell(m_col, m_row - 1);
        break;
    case VK_DOWN:
        FocusCell(m_col, m_row + 1);
        break;
    case VK_LEFT:
        FocusCell(m_col - 1, m_row);
        break;
    case VK_RIGHT:
        FocusCell(m_col + 1, m_row);
        break;
    case VK_TAB:
        // Without goTabs the key is left as it is, so that Tab can still move the focus between
        // controls.
        if (!(m_options & goTabs))
            return;
        // Tab runs through a row and on to the next, Shift+Tab the other way. In a 5 by 5 grid
        // with one fixed row and column, Tab at (4, 2) goes to (1, 3) and Shift+Tab at (1, 3) goes
        // back to (4, 2). At the last row FocusCell clamps the row, so Tab at (4, 4) goes to (1,
        // 4).
        if (shift & ssShift)
            FocusCell(m_col > m_fixedCols ? m_col - 1 : m_colCount - 1, m_col > m_fixedCols ? m_row : m_row - 1);
        else
            FocusCell(m_col + 1 < m_colCount ? m_col + 1 : m_fixedCols, m_col + 1 < m_colCount ? m_row : m_row + 1);
        break;
    default:
        return;
    }
    // Zero marks the key as used, even when the move was refused or ended at the border.
    key = 0;
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TWinControl::MouseDown(button, shift, x, y);
    int col = 0;
    int row = 0;
    // A click on a title cell or a gap leaves the current cell where it is.
    if (button == TMouseButton::mbLeft && MouseToCell(x, y, col, row) && col >= m_fixedCols && row >= m_fixedRows)
        FocusCell(col, row);
}

// The base class draws no content of its own; overrides call this to let the event draw after
// them.
void TCustomGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    OnDrawCell(this, col, row, rect, state);
}

void TCustomGrid::PaintWindow(TCanvas& canvas)
{
    TRect client = ClientRect();
    // Fills the whole client area first, so the part beyond the last row and column has a
    // background too.
    canvas.Brush().SetColor(clAppWorkSpace);
    canvas.FillRect(client);
    for (int r = 0; r < m_rowCount; ++r) {
        for (int c = 0; c < m_colCount; ++c) {
            TRect cell = CellRect(c, r);
            if (cell.Left >= client.Right || cell.Top >= client.Bottom)
                continue;
            bool fixed = c < m_fixedCols || r < m_fixedRows;
            bool current = c == m_col && r == m_row;
            // With goRowSelect the whole row of the current cell counts as selected, otherwise
            // only the current cell does. Fixed cells are left out in both cases.
            bool selected = !fixed && (current || ((m_options & goRowSelect) && r == m_row));
            TGridDrawState state = (fixed ? gdFixed : 0u) | (selected ? gdSelected : 0u) | (current && Focused() ? gdFocused : 0u);
            // A current cell keeps the grid's own color unless goDrawFocusSelected or goRowSelect
            // is on; the focus rectangle below then shows where it is.
            canvas.Brush().SetColor(fixed ? clBtnFace : selected && (!current || (m_options & goDrawFocusSelected) || (m_options & goRowSelect)) ? clHighlight : Color());
            // The font is set anew for each cell, because the highlight color or a drawing handler
            // may have changed it for the cell before.
            canvas.Font().Assign(Font());
            if (canvas.Brush().Color() == clHighlight)
                canvas.Font().SetColor(clHighlightText);
            // Grid lines are the one-pixel gaps between cells.
            TColor line = fixed ? clBlack : clSilver;
            bool lines = fixed ? (m_options & (goFixedVertLine | goFixedHorzLine)) : (m_options & (goVertLine | goHorzLine));
            // The brush also paints the lines, so the fill color is kept here and put back for the
            // cell and for DrawCell.
            TColor fill = canvas.Brush().Color();
            if (lines) {
                canvas.Brush().SetColor(line);
                // One pixel larger to the right and below; the cell filled on top leaves just that
                // edge visible as the line.
                canvas.FillRect(TRect{cell.Left, cell.Top, cell.Right + 1, cell.Bottom + 1});
                canvas.Brush().SetColor(fill);
            }
            canvas.FillRect(cell);
            if (fixed && canvas.Surface()) {
                ThemeState themed;
                themed.Enabled = IsEnabledChain();
                canvas.Surface()->DrawThemed(ThemeElement::PanelRaised, cell, themed);
            }
            DrawCell(c, r, cell, state);
            // Drawn after DrawCell so that the content does not cover it.
            if (current && Focused() && !fixed && !(m_options & goRowSelect))
                canvas.DrawFocusRect(cell);
        }
    }
}

const TClassInfo& TStringGrid::StaticClass()
{
    // The last argument of the ordinary properties repeats the initial value of the matching field
    // in Grids.h, such as 5 columns of width 64; the two have to be changed together.
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TStringGrid, TCustomGrid> b("TStringGrid");
        props::Appearance(b);
        b.Integer("ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount, 5)
            .Integer("DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth, 64)
            .Boolean("DefaultDrawing", &TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing, true)
            .Integer("DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight, 24)
            .Integer("FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols, 1)
            .Integer("FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows, 1)
            .Ordinal("Options", &TCustomGrid::Options, &TCustomGrid::SetOptions, GridOptionsTypeInfo(),
                     std::int64_t(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect))
            .Integer("RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount, 5)
            .Event("OnDrawCell", &TCustomGrid::OnDrawCell, "TDrawCellEvent")
            .Event("OnSelectCell", &TCustomGrid::OnSelectCell, "TSelectCellEvent");
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TStringGrid::TStringGrid(TComponent* owner)
    : TCustomGrid(owner)
{
}

// Looks up without inserting, so reading a cell does not add an entry.
std::string TStringGrid::Cells(int col, int row) const
{
    auto it = m_cells.find({col, row});
    return it == m_cells.end() ? std::string() : it->second;
}

// The position is not checked against the counts: text outside the grid is kept and shows once the
// grid grows to include it.
void TStringGrid::SetCells(int col, int row, const std::string& text)
{
    m_cells[{col, row}] = text;
    Invalidate();
}

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    if (DefaultDrawing()) {
        TCanvas& canvas = Canvas();
        // A clear brush lets the text go over the background that PaintWindow has already filled.
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        // Leaves two pixels free at the left and right: a cell from 130 to 194 gets its text
        // between 132 and 192.
        TRect text = rect.Inflate(-2, 0);
        canvas.DrawText(Cells(col, row), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    // The event comes after the text, so a handler draws over the default content. With
    // DefaultDrawing off it is the only source of content.
    TCustomGrid::DrawCell(col, row, rect, state);
}

// Edits the text of the current cell in place and stores it after each character; there is no
// separate editor and no way to cancel.
void TStringGrid::CharInput(char ch)
{
    std::string text = Cells(Col(), Row());
    if (ch == '\b') {
        // pop_back on an empty string is undefined, so Backspace in an empty cell must not reach
        // it.
        if (!text.empty())
            text.pop_back();
    } else if (static_cast<unsigned char>(ch) >= ' ') {
        // The test above compares as unsigned char, because bytes from 0x80 up are negative where
        // char is signed and would be taken for control characters.
        text += ch;
    } else {
        return;
    }
    SetCells(Col(), Row(), text);
}

} // namespace plat
