/*
 * Adds header clicks and a focus rule to the platform's list view. MouseDown takes the focus
 * first, then asks ColumnAtPos whether the press hit the header, and hands the rest to the base
 * class.
 */
#include "controls/OruListView.h"

#include "platform/rtti/ClassBuilder.h"

namespace qvx {

using namespace plat;

const TClassInfo& TOruListView::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TOruListView, TListView>("TOruListView")
        .Boolean("ColumnsAutoSize", &TOruListView::ColumnsAutoSize, &TOruListView::SetColumnsAutoSize, true)
        .Event("OnColumnClick", &TOruListView::OnColumnClick, "TColumnClickEvent")
        .Build();
    return info;
}

TOruListView::TOruListView(TComponent* owner)
    : TListView(owner)
{
}

int TOruListView::ColumnAtPos(TPoint p) const
{
    // The header row: sections from x 2, below the frame.
    auto& columns = const_cast<TOruListView*>(this)->Columns();
    if (HeaderHeight() == 0 || p.Y < 2 || p.Y >= 2 + HeaderHeight())
        return -1;
    // With widths 50 and 80 the sections cover x 2 to 51 and 52 to 131, so x 60 gives column 1.
    int x = 2;
    for (int c = 0; c < columns.Count(); ++c) {
        int width = columns.Items(c)->Width();
        if (p.X >= x && p.X < x + width)
            return c;
        x += width;
    }
    return -1;
}

void TOruListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft) {
        if (CanFocus() && !Focused())
            SetFocus();
        // When the focus could not be taken, the press is dropped and neither selects an item nor
        // sorts.
        if (!Focused())
            return;
        if (int column = ColumnAtPos({x, y}); column >= 0) {
            // A header press ends here, so the base class does not handle it as well.
            OnColumnClick(this, column);
            return;
        }
    }
    TListView::MouseDown(button, shift, x, y);
}

} // namespace qvx
