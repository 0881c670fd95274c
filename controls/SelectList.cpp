/*
 * Orders list items by column text and thins out repeated captions. The two steps belong together:
 * duplicates are found among neighbours, so equal captions must first be brought side by side by a
 * sort on column 0.
 */
#include "controls/SelectList.h"

#include "platform/core/StrUtils.h"
#include "platform/ui/ListView.h"

#include <string>

namespace qvx {

using namespace plat;

namespace {

std::string ColumnText(const TListItem& item, int column)
{
    if (column == 0)
        return item.Caption();
    // Column 2 reads sub-item 1 and so needs at least two sub-items.
    return column - 1 < item.SubItems().Count() ? item.SubItems()[column - 1] : std::string();
}

int CompareItems(const TListItem& a, const TListItem& b, int column)
{
    int result = CompareText(ColumnText(a, column), ColumnText(b, column));
    for (int tie : {0, 1})
        if (result == 0 && tie != column)
            result = CompareText(ColumnText(a, tie), ColumnText(b, tie));
    return result;
}

} // namespace

void SortListItems(TListItems& items, int column, bool descending)
{
    items.Sort([column, descending](const TListItem& a, const TListItem& b) {
        int result = CompareItems(a, b, column);
        // Both directions compare strictly, so equal items answer false either way, as a sort
        // predicate must. Descending reverses the tie-breaking columns too.
        return descending ? result > 0 : result < 0;
    });
}

void RemoveAdjacentDuplicates(TListItems& items, bool caseInsensitive)
{
    // Going from the end, a deletion shifts just the items already compared. Of a run of equal
    // captions the first one stays.
    for (int i = items.Count() - 1; i >= 1; --i) {
        const std::string& current = items.Item(i)->Caption();
        const std::string& previous = items.Item(i - 1)->Caption();
        bool same = caseInsensitive ? UpperCase(current) == UpperCase(previous) : current == previous;
        if (same)
            items.Delete(i);
    }
}

} // namespace qvx
