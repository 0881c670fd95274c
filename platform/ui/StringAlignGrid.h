#pragma once

#include "platform/core/StringList.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsTypes.h"
#include "platform/ui/Grids.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace plat {

// A string grid whose cells, columns and rows may carry their own font,
// alignment and list of strings; cells carry a hint text too. A cell is drawn
// in its own font, else its column's, else its row's, else the grid's; fixed
// cells use the fixed-cell fonts of their column and row instead.
class TStringAlignGrid : public TStringGrid {
    PLAT_CLASS(TStringAlignGrid)

    explicit TStringAlignGrid(TComponent* owner);

    std::string CellHint(int col, int row) const;
    void SetCellHint(int col, int row, const std::string& hint);

    // Null when the cell, column or row has none. A setter copies the given
    // font or list (created on the first call) and removes it when null.
    TFont* CellFont(int col, int row) const;
    void SetCellFont(int col, int row, const TFont* font);
    TStringList* CellStrings(int col, int row) const;
    void SetCellStrings(int col, int row, const TStringList* strings);
    TFont* ColFont(int col) const;
    void SetColFont(int col, const TFont* font);
    TFont* FixedColFont(int col) const;
    void SetFixedColFont(int col, const TFont* font);
    TStringList* ColStrings(int col) const;
    void SetColStrings(int col, const TStringList* strings);
    TFont* RowFont(int row) const;
    void SetRowFont(int row, const TFont* font);
    TFont* FixedRowFont(int row) const;
    void SetFixedRowFont(int row, const TFont* font);
    TStringList* RowStrings(int row) const;
    void SetRowStrings(int row, const TStringList* strings);

    // The grid-wide alignment; cells, columns and rows may override it.
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    void SetAlignCell(int col, int row, TAlignment alignment);
    void SetAlignCol(int col, TAlignment alignment);
    void SetAlignRow(int row, TAlignment alignment);
    // The alignment a cell is drawn with.
    TAlignment AlignCell(int col, int row) const;
    // The font a cell is drawn with.
    const TFont& DrawingFont(int col, int row) const;

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;

private:
    struct TSettings {
        std::string Hint;
        std::unique_ptr<TFont> Font;
        std::unique_ptr<TFont> FixedFont;
        std::unique_ptr<TStringList> Strings;
        std::optional<TAlignment> Alignment;
    };

    static TFont* FontOf(const std::map<int, TSettings>& lines, int index, bool fixed);
    void StoreFont(std::unique_ptr<TFont>& slot, const TFont* font);
    void StoreStrings(std::unique_ptr<TStringList>& slot, const TStringList* strings);
    const TSettings* FindCell(int col, int row) const;

    std::map<std::pair<int, int>, TSettings> m_cellSettings;
    std::map<int, TSettings> m_colSettings;
    std::map<int, TSettings> m_rowSettings;
    TAlignment m_alignment = taLeftJustify;
};

} // namespace plat
