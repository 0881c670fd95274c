#pragma once

#include "platform/ui/ListView.h"

namespace qvx {

// (the list view, the column clicked)
using TColumnClickEvent = plat::TEvent<plat::TObject*, int>;

// The selection panel's list: a left press first takes the focus and is
// handled only when the list then has it; a press on the column header of
// the report style is a column click.
class TOruListView : public plat::TListView {
    PLAT_CLASS(TOruListView)

    explicit TOruListView(plat::TComponent* owner);

    bool ColumnsAutoSize() const { return m_columnsAutoSize; }
    void SetColumnsAutoSize(bool autoSize) { m_columnsAutoSize = autoSize; }
    // The column whose header section holds the client point, -1 when none.
    int ColumnAtPos(plat::TPoint p) const;

    TColumnClickEvent OnColumnClick;

protected:
    void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;

private:
    bool m_columnsAutoSize = true;
};

} // namespace qvx
