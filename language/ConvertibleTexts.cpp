/*
 * Passes the captions and sub-item texts of a list through a translating function, column by
 * column, and writes the results back in place.
 */
#include "language/ConvertibleTexts.h"

namespace qvx {

void TranslateListParts(const TTranslateText& translate, plat::TListColumns& columns, plat::TListItems& items)
{
    for (int c = 0; c < columns.Count(); ++c) {
        plat::TListColumn& column = *columns.Items(c);
        if (items.Count() == 0)
            column.SetCaption(translate(column.Caption()));
        for (int i = 0; i < items.Count(); ++i) {
            plat::TListItem& item = *items.Item(i);
            if (i == 0)
                column.SetCaption(translate(column.Caption()));
            // Sub-items start at column 1: column 2 is sub-item 1, skipped for an item with only
            // one.
            if (c == 0)
                item.SetCaption(translate(item.Caption()));
            else if (c - 1 < item.SubItems().Count())
                item.SubItems().Put(c - 1, translate(item.SubItems()[c - 1]));
        }
    }
}

} // namespace qvx
