#pragma once

#include "platform/db/DataLink.h"
#include "platform/db/DataLinkOwner.h"
#include "platform/ui/Grids.h"

#include <memory>

namespace plat {

class TDataSource;
class TField;

// A grid of the dataset's visible fields: one column per field after the
// indicator column, a title row, one row per record. The current row is the
// dataset's current record; the current column gives SelectedField, which
// lookups and help read. Arrows and clicks move both.
class TwwCustomDBGrid : public TCustomGrid, public IDataLinkOwner {
    PLAT_CLASS(TwwCustomDBGrid)

    explicit TwwCustomDBGrid(TComponent* owner);
    ~TwwCustomDBGrid() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    // Index of the selected column among the visible fields.
    int SelectedIndex() const { return Col() - FixedCols(); }
    void SetSelectedIndex(int index) { SetCol(index + FixedCols()); }
    // The field of the selected column; none while the dataset is closed.
    TField* SelectedField() const;
    void SetSelectedField(TField* field);
    TField* ColumnField(int column) const;

    TDataLink* GetDataLink() override;

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    void Notification(TComponent* component, TOperation operation) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    class TGridDataLink;
    void LayoutFromDataSet();
    void MoveDataSetToRow();

    std::unique_ptr<TGridDataLink> m_dataLink;
};

// The grid class that the framework's forms name.
class TwwDBGrid : public TwwCustomDBGrid {
    PLAT_CLASS(TwwDBGrid)

    explicit TwwDBGrid(TComponent* owner);
};

} // namespace plat
