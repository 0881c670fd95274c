/*
 * Stores optional fonts, alignments and string lists for single cells, columns and rows, and
 * settles which of them apply when a cell is drawn. Three maps hold the settings, keyed by cell,
 * column and row. Setters create an entry on demand, while lookups only search, so reading or
 * painting never makes the maps grow. DrawCell asks DrawingFont and AlignCell, which go from the
 * most specific setting to the grid's own. An entry with nothing set counts the same as no entry.
 */
#include "platform/ui/StringAlignGrid.h"

#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/Canvas.h"

namespace plat {

const TClassInfo& TStringAlignGrid::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TStringAlignGrid, TStringGrid> b("TStringAlignGrid");
        b.Ordinal("Alignment", &TStringAlignGrid::Alignment, &TStringAlignGrid::SetAlignment, AlignmentTypeInfo(),
                  taLeftJustify);
        return b.Build();
    }();
    return info;
}

TStringAlignGrid::TStringAlignGrid(TComponent* owner)
    : TStringGrid(owner)
{
}

// The pointer leads into the map and stays valid when other entries are added, as std::map does
// not move its nodes.
const TStringAlignGrid::TSettings* TStringAlignGrid::FindCell(int col, int row) const
{
    auto it = m_cellSettings.find({col, row});
    return it == m_cellSettings.end() ? nullptr : &it->second;
}

std::string TStringAlignGrid::CellHint(int col, int row) const
{
    const TSettings* cell = FindCell(col, row);
    return cell ? cell->Hint : std::string();
}

void TStringAlignGrid::SetCellHint(int col, int row, const std::string& hint)
{
    // No repaint is needed, since DrawCell does not show the hint. An empty hint is stored, and
    // the entry stays.
    m_cellSettings[{col, row}].Hint = hint;
}

// The slot is a reference into one of the maps. An existing font object is kept and assigned to,
// so a pointer got earlier from CellFont or its kin stays good; passing null destroys the object
// and ends such pointers.
void TStringAlignGrid::StoreFont(std::unique_ptr<TFont>& slot, const TFont* font)
{
    if (!font) {
        slot.reset();
    } else {
        if (!slot) {
            slot = std::make_unique<TFont>();
            // Lets a caller change the font through the returned pointer and still get a repaint.
            slot->OnChange = [this] { Invalidate(); };
        }
        slot->Assign(*font);
    }
    Invalidate();
}

// Like StoreFont, it reuses an existing object, but without a repaint, because the lists play no
// part in DrawCell.
void TStringAlignGrid::StoreStrings(std::unique_ptr<TStringList>& slot, const TStringList* strings)
{
    if (!strings)
        slot.reset();
    else if (!slot)
        slot = std::make_unique<TStringList>(*strings);
    else
        *slot = *strings;
}

TFont* TStringAlignGrid::FontOf(const std::map<int, TSettings>& lines, int index, bool fixed)
{
    auto it = lines.find(index);
    if (it == lines.end())
        return nullptr;
    // Null here means the entry exists for another setting, such as alignment; callers treat it
    // like a missing entry.
    return fixed ? it->second.FixedFont.get() : it->second.Font.get();
}

TFont* TStringAlignGrid::CellFont(int col, int row) const
{
    const TSettings* cell = FindCell(col, row);
    return cell ? cell->Font.get() : nullptr;
}

void TStringAlignGrid::SetCellFont(int col, int row, const TFont* font)
{
    StoreFont(m_cellSettings[{col, row}].Font, font);
}

TStringList* TStringAlignGrid::CellStrings(int col, int row) const
{
    const TSettings* cell = FindCell(col, row);
    return cell ? cell->Strings.get() : nullptr;
}

void TStringAlignGrid::SetCellStrings(int col, int row, const TStringList* strings)
{
    StoreStrings(m_cellSettings[{col, row}].Strings, strings);
}

TFont* TStringAlignGrid::ColFont(int col) const { return FontOf(m_colSettings, col, false); }
void TStringAlignGrid::SetColFont(int col, const TFont* font) { StoreFont(m_colSettings[col].Font, font); }
TFont* TStringAlignGrid::FixedColFont(int col) const { return FontOf(m_colSettings, col, true); }
void TStringAlignGrid::SetFixedColFont(int col, const TFont* font) { StoreFont(m_colSettings[col].FixedFont, font); }
TFont* TStringAlignGrid::RowFont(int row) const { return FontOf(m_rowSettings, row, false); }
void TStringAlignGrid::SetRowFont(int row, const TFont* font) { StoreFont(m_rowSettings[row].Font, font); }
TFont* TStringAlignGrid::FixedRowFont(int row) const { return FontOf(m_rowSettings, row, true); }
void TStringAlignGrid::SetFixedRowFont(int row, const TFont* font) { StoreFont(m_rowSettings[row].FixedFont, font); }

TStringList* TStringAlignGrid::ColStrings(int col) const
{
    auto it = m_colSettings.find(col);
    return it == m_colSettings.end() ? nullptr : it->second.Strings.get();
}

void TStringAlignGrid::SetColStrings(int col, const TStringList* strings)
{
    StoreStrings(m_colSettings[col].Strings, strings);
}

TStringList* TStringAlignGrid::RowStrings(int row) const
{
    auto it = m_rowSettings.find(row);
    return it == m_rowSettings.end() ? nullptr : it->second.Strings.get();
}

void TStringAlignGrid::SetRowStrings(int row, const TStringList* strings)
{
    StoreStrings(m_rowSettings[row].Strings, strings);
}

void TStringAlignGrid::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    Invalidate();
}

void TStringAlignGrid::SetAlignCell(int col, int row, TAlignment alignment)
{
    // The field is optional, so storing taLeftJustify is still an override and not a return to the
    // grid's alignment.
    m_cellSettings[{col, row}].Alignment = alignment;
    Invalidate();
}

void TStringAlignGrid::SetAlignCol(int col, TAlignment alignment)
{
    m_colSettings[col].Alignment = alignment;
    Invalidate();
}

void TStringAlignGrid::SetAlignRow(int row, TAlignment alignment)
{
    m_rowSettings[row].Alignment = alignment;
    Invalidate();
}

// The order is cell, column, row, grid. If column 2 is right-justified and row 5 centred, cell (2,
// 5) is right-justified unless it has its own setting. Fixed cells follow the same order.
TAlignment TStringAlignGrid::AlignCell(int col, int row) const
{
    if (const TSettings* cell = FindCell(col, row); cell && cell->Alignment)
        return *cell->Alignment;
    if (auto it = m_colSettings.find(col); it != m_colSettings.end() && it->second.Alignment)
        return *it->second.Alignment;
    if (auto it = m_rowSettings.find(row); it != m_rowSettings.end() && it->second.Alignment)
        return *it->second.Alignment;
    return m_alignment;
}

const TFont& TStringAlignGrid::DrawingFont(int col, int row) const
{
    // One fixed coordinate is enough. With one fixed row, cell (3, 0) looks for column 3's fixed
    // font, then row 0's, and ignores the ordinary font of column 3. A cell's own font wins in
    // either case.
    const bool fixed = col < FixedCols() || row < FixedRows();
    if (TFont* own = CellFont(col, row))
        return *own;
    if (TFont* column = FontOf(m_colSettings, col, fixed))
        return *column;
    if (TFont* line = FontOf(m_rowSettings, row, fixed))
        return *line;
    return Font();
}

void TStringAlignGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    if (DefaultDrawing()) {
        TCanvas& canvas = Canvas();
        // The grid has already chosen the highlight colour for selected cells.
        const TColor color = canvas.Font().Color();
        const bool highlighted = canvas.Brush().Color() == clHighlight;
        // Assign replaces the colour too, so the grid's choice had to be saved before this and is
        // put back for highlighted cells.
        canvas.Font().Assign(DrawingFont(col, row));
        if (highlighted)
            canvas.Font().SetColor(color);
        // Without a clear brush the text could paint over the cell background already there.
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        const TAlignment alignment = AlignCell(col, row);
        const unsigned horizontal = alignment == taCenter ? DT_CENTER : alignment == taRightJustify ? DT_RIGHT : DT_LEFT;
        // Leaves 2 pixels free on the left and right, so a cell from 10 to 74 has its text between
        // 12 and 72.
        TRect text = rect.Inflate(-2, 0);
        canvas.DrawText(Cells(col, row), text, horizontal | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    // Names TCustomGrid on purpose: TStringGrid's version is passed over, as the text is drawn
    // above. This call is made even when default drawing is off.
    TCustomGrid::DrawCell(col, row, rect, state);
}

} // namespace plat
