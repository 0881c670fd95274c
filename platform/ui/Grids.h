/*
 * Declares a grid control with fixed title cells and one current cell, and a grid that keeps a
 * text for each cell. The base class owns the counts, sizes, options and current position, and its
 * setters keep them consistent with each other. Descendants supply the content by overriding
 * DrawCell, which PaintWindow calls for each cell that starts inside the client area. Stored
 * widths, heights and texts are sparse maps, so a missing entry means the default size or an empty
 * text.
 */
#pragma once

#include "platform/ui/OwnerDraw.h"
#include "platform/ui/WinControl.h"

#include <map>
#include <string>
#include <vector>

namespace plat {

// The bit positions follow the order of the names in GridOptionsTypeInfo. The initial set holds
// bits 0 to 4, which is 31.
enum TGridOption : unsigned {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSizing = 1u << 6,
    goColSizing = 1u << 7,
    goRowMoving = 1u << 8,
    goColMoving = 1u << 9,
    goEditing = 1u << 10,
    goTabs = 1u << 11,
    goRowSelect = 1u << 12,
    goAlwaysShowEditor = 1u << 13,
    goThumbTracking = 1u << 14,
};
using TGridOptions = unsigned;

// Flags that combine: the current cell of a focused grid has both gdSelected and gdFocused.
enum TGridDrawFlag : unsigned { gdSelected = 1u << 0, gdFocused = 1u << 1, gdFixed = 1u << 2 };
using TGridDrawState = unsigned;

using TDrawCellEvent = TEvent<TObject*, int, int, TRect, TGridDrawState>;
using TSelectCellEvent = TEvent<TObject*, int, int, bool&>;

// Rows and columns of cells with fixed title rows and columns and a
// current cell (Col, Row) moved by arrows, Tab (with goTabs) and clicks.
class TCustomGrid : public TWinControl {
    PLAT_CLASS(TCustomGrid)

    explicit TCustomGrid(TComponent* owner);

    TCanvas& Canvas() { return ControlCanvas(); }
    int ColCount() const { return m_colCount; }
    void SetColCount(int count);
    int RowCount() const { return m_rowCount; }
    void SetRowCount(int count);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int count);
    int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    TGridOptions Options() const { return m_options; }
    void SetOptions(TGridOptions options) { m_options = options; Invalidate(); }
    bool DefaultDrawing() const { return m_defaultDrawing; }
    // The flag is read by TStringGrid::DrawCell; background and lines are painted whatever its
    // value.
    void SetDefaultDrawing(bool on) { m_defaultDrawing = on; Invalidate(); }
    int Col() const { return m_col; }
    // Goes through FocusCell, so the value is clamped and OnSelectCell may refuse it. Read Col()
    // afterwards to learn where the cell really is.
    void SetCol(int col) { FocusCell(col, m_row); }
    int Row() const { return m_row; }
    void SetRow(int row) { FocusCell(m_col, row); }
    TRect CellRect(int col, int row) const;
    // The cell under a client point; false outside the cells.
    bool MouseToCell(int x, int y, int& col, int& row) const;

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;

protected:
    void PaintWindow(TCanvas& canvas) override;
    virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
    // Moves the current cell when OnSelectCell allows it.
    bool FocusCell(int col, int row);
    bool WantsKey(std::uint16_t key, TShiftState shift) const override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    // The setters keep 0 <= fixed <= current < count for columns and rows alike, and FocusCell's
    // clamping needs that order. Code that writes these fields directly has to keep it too.
    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 24;
    // Holds just the columns whose width was set one by one; the others use the default.
    std::map<int, int> m_colWidths;
    std::map<int, int> m_rowHeights;
    TGridOptions m_options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    bool m_defaultDrawing = true;
    // The current cell starts at (1, 1), the first one right of and below the single fixed column
    // and row.
    int m_col = 1;
    int m_row = 1;
};

// A grid that holds a text per cell.
class TStringGrid : public TCustomGrid {
    PLAT_CLASS(TStringGrid)

    explicit TStringGrid(TComponent* owner);

    // Empty for cells never written.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    // Typed characters are asked for only while goEditing is set, so without it the cells cannot
    // be edited from the keyboard.
    bool WantsChars() const override { return Options() & goEditing; }
    void CharInput(char ch) override;

private:
    // Keyed by column, then row. Lowering the counts does not remove entries, so the texts come
    // back when the grid grows again.
    std::map<std::pair<int, int>, std::string> m_cells;
};

} // namespace plat
