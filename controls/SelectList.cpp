#include "controls/SelectList.h"

#include "platform/core/StrUtils.h"
#include "platform/ui/ListView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qvx {

using namespace plat;

namespace {

struct Row {
    std::string Caption;
    std::vector<std::string> SubItems;
    int ImageIndex = -1;
    void* Data = nullptr;
    bool Selected = false;

    std::string Column(int column) const
    {
        if (column == 0)
            return Caption;
        return std::size_t(column - 1) < SubItems.size() ? SubItems[std::size_t(column - 1)] : std::string();
    }
};

Row TakeRow(const TListItem& item)
{
    Row row{item.Caption(), {}, item.ImageIndex(), item.Data(), item.Selected()};
    for (int i = 0; i < item.SubItems().Count(); ++i)
        row.SubItems.push_back(item.SubItems()[i]);
    return row;
}

void PutRow(TListItem& item, const Row& row)
{
    item.SetCaption(row.Caption);
    item.SubItems().Clear();
    for (const std::string& text : row.SubItems)
        item.SubItems().Add(text);
    item.SetImageIndex(row.ImageIndex);
    item.SetData(row.Data);
    item.SetSelected(row.Selected);
}

int CompareRows(const Row& a, const Row& b, int column)
{
    int result = CompareText(a.Column(column), b.Column(column));
    for (int tie : {0, 1})
        if (result == 0 && tie != column)
            result = CompareText(a.Column(tie), b.Column(tie));
    return result;
}

} // namespace

void SortListItems(TListItems& items, int column, bool descending)
{
    std::vector<Row> rows;
    for (int i = 0; i < items.Count(); ++i)
        rows.push_back(TakeRow(*items.Item(i)));
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        int result = CompareRows(a, b, column);
        return descending ? result > 0 : result < 0;
    });
    for (int i = 0; i < items.Count(); ++i)
        PutRow(*items.Item(i), rows[std::size_t(i)]);
}

void RemoveAdjacentDuplicates(TListItems& items, bool caseInsensitive)
{
    for (int i = items.Count() - 1; i >= 1; --i) {
        const std::string& current = items.Item(i)->Caption();
        const std::string& previous = items.Item(i - 1)->Caption();
        bool same = caseInsensitive ? UpperCase(current) == UpperCase(previous) : current == previous;
        if (same)
            items.Delete(i);
    }
}

} // namespace qvx
