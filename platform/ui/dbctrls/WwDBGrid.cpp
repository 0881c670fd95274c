/*
 * Shows a dataset as a grid and keeps the grid's current row and the dataset's current record in
 * step. Changes in the dataset arrive through TGridDataLink, which either lays the grid out again
 * or only repaints it. In the other direction, keys and clicks first move the grid's row, and
 * MoveDataSetToRow then moves the dataset by the difference. Both directions rely on record
 * numbers starting at 1, so that record n sits in row n below the title row.
 */
#include "platform/ui/dbctrls/WwDBGrid.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/ControlProps.h"
#include "platform/ui/dbctrls/DataBinding.h"

#include <algorithm>

namespace plat {

// Lays the grid out again whenever the dataset moves or changes.
class TwwCustomDBGrid::TGridDataLink : public TDataLink {
public:
    explicit TGridDataLink(TwwCustomDBGrid& grid) : m_grid(grid) {}

protected:
    void ActiveChanged() override { m_grid.LayoutFromDataSet(); }
    void RecordChanged(TField*) override { m_grid.Invalidate(); }
    void DataSetChanged() override { m_grid.LayoutFromDataSet(); }

private:
    TwwCustomDBGrid& m_grid;
};

const TClassInfo& TwwCustomDBGrid::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TwwCustomDBGrid, TCustomGrid>("TwwCustomDBGrid").Build();
    return info;
}

TwwCustomDBGrid::TwwCustomDBGrid(TComponent* owner)
    : TCustomGrid(owner)
    , m_dataLink(std::make_unique<TGridDataLink>(*this))
{
    SetDefaultRowHeight(18);
    LayoutFromDataSet();
}

TwwCustomDBGrid::~TwwCustomDBGrid()
{
    // The link's callbacks reach back into the grid, so it is unhooked while the grid's own
    // members still exist.
    m_dataLink->SetDataSource(nullptr);
}

TDataLink* TwwCustomDBGrid::GetDataLink()
{
    return m_dataLink.get();
}

TDataSource* TwwCustomDBGrid::DataSource() const
{
    return m_dataLink->DataSource();
}

void TwwCustomDBGrid::SetDataSource(TDataSource* source)
{
    SetLinkDataSource(*m_dataLink, *this, source);
    LayoutFromDataSet();
}

void TwwCustomDBGrid::Notification(TComponent* component, TOperation operation)
{
    TCustomGrid::Notification(component, operation);
    if (operation == opRemove && component && component == DataSource())
        SetDataSource(nullptr);
}

TField* TwwCustomDBGrid::ColumnField(int column) const
{
    TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
    if (!dataSet || column < 0)
        return nullptr;
    // The count drops only on visible fields, because the && skips the decrement for hidden ones.
    // With A visible, B hidden and C visible, column 1 passes A, ignores B and returns C.
    for (int i = 0; i < dataSet->FieldCount(); ++i)
        if (dataSet->Fields(i)->Visible() && column-- == 0)
            return dataSet->Fields(i);
    return nullptr;
}

TField* TwwCustomDBGrid::SelectedField() const
{
    return ColumnField(SelectedIndex());
}

void TwwCustomDBGrid::SetSelectedField(TField* field)
{
    // The loop ends at the first column without a field. A null or hidden field therefore leaves
    // the selection as it was.
    for (int column = 0; field && ColumnField(column); ++column)
        if (ColumnField(column) == field)
            SetSelectedIndex(column);
}

void TwwCustomDBGrid::LayoutFromDataSet()
{
    TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
    int columns = 0;
    while (ColumnField(columns))
        ++columns;
    // At least one data column and one data row remain even without data, so a closed dataset
    // gives a grid of 2 by 2 cells.
    SetColCount(1 + std::max(columns, 1));
    SetRowCount(1 + std::max(dataSet ? dataSet->RecordCount() : 0, 1));
    TCanvas measure;
    measure.Font().Assign(Font());
    // Widths are in pixels: a display width of 10 with a "0" 7 pixels wide gives 10 * 7 + 6 = 76.
    // Grid column 0 is the indicator, hence column + 1.
    for (int column = 0; column < columns; ++column)
        SetColWidths(column + 1, ColumnField(column)->DisplayWidth() * measure.TextWidth("0") + 6);
    SetColWidths(0, 12);
    if (dataSet && dataSet->RecNo() > 0)
        SetRow(dataSet->RecNo());
    Invalidate();
}

void TwwCustomDBGrid::MoveDataSetToRow()
{
    // With the grid on row 5 and the dataset on record 3, this moves by 2. Nothing happens when
    // there is no current record or the two already agree.
    TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
    if (dataSet && dataSet->RecNo() > 0 && Row() != dataSet->RecNo())
        dataSet->MoveBy(Row() - dataSet->RecNo());
}

void TwwCustomDBGrid::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // The base class moves the row first; only then is there a difference for the dataset to
    // follow.
    TCustomGrid::KeyDown(key, shift);
    MoveDataSetToRow();
}

void TwwCustomDBGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft && CanFocus() && !Focused())
        SetFocus();
    TCustomGrid::MouseDown(button, shift, x, y);
    MoveDataSetToRow();
}

void TwwCustomDBGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    TCanvas& canvas = Canvas();
    TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
    TField* field = ColumnField(col - 1);
    std::string text;
    if (dataSet && row == 0 && field)
        text = field->DisplayLabel();
    else if (dataSet && col == 0 && row == dataSet->RecNo())
        text = ">";
    else if (dataSet && field && row == dataSet->RecNo())
        text = field->DisplayText();
    else if (dataSet && field && row > 0) {
        // Rows other than the current one take their text from the column's list of values, where
        // row 1 is entry 0. The bounds check leaves the filler row of an empty dataset blank.
        const std::vector<Variant> values = dataSet->ColumnValues(*field);
        if (row - 1 < int(values.size()))
            text = values[std::size_t(row - 1)].AsString();
    }
    // The highlight shows only while the grid has the focus, and fixed cells keep their button
    // colour even when selected.
    const bool selected = (state & gdSelected) && Focused();
    canvas.Brush().SetColor(state & gdFixed ? clBtnFace : selected ? clHighlight : Color());
    canvas.Font().SetColor(selected ? clHighlightText : Font().Color());
    canvas.FillRect(rect);
    canvas.TextRect(rect, rect.Left + 2, rect.Top + 2, text);
    TCustomGrid::DrawCell(col, row, rect, state);
}

const TClassInfo& TwwDBGrid::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TwwDBGrid, TwwCustomDBGrid> b("TwwDBGrid");
        props::Appearance(b);
        // The 18 repeats the row height set in the TwwCustomDBGrid constructor, so change both
        // together.
        b.Object("DataSource", &TwwCustomDBGrid::DataSource, &TwwCustomDBGrid::SetDataSource)
            .Integer("DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight, 18)
            .Event("OnDrawCell", &TCustomGrid::OnDrawCell, "TDrawCellEvent");
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TwwDBGrid::TwwDBGrid(TComponent* owner)
    : TwwCustomDBGrid(owner)
{
}

} // namespace plat
