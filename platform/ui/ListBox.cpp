/*
 * Shows lines of text, one of which can be chosen, and paints the rows from m_topIndex down. Keys
 * and mouse presses are turned into an index and go through Choose, which calls SetItemIndex and
 * then Click; code that calls SetItemIndex directly raises no click. Changes to the lines come
 * back through the OnChange hook, which sorts again if needed, drops an index past the end and
 * repaints. Painting and hit testing both take row places from ItemRect, so they agree.
 */
#include "platform/ui/ListBox.h"

#include "platform/rtti/ForeignTypes.h"
#include "platform/ui/ControlProps.h"

#include <algorithm>

namespace plat {

namespace {

const TTypeInfo& ListBoxStyleTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration("TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"});
    return type;
}

} // namespace

const TClassInfo& TListBox::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TListBox, TWinControl> b("TListBox");
        props::Appearance(b);
        b.String("ImeName", &TWinControl::ImeName, &TWinControl::SetImeName)
            .Integer("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight, 16)
            .Integer("ItemIndex", &TListBox::ItemIndex, &TListBox::SetItemIndex, -1).Stored(false)
            .Object("Items", &TListBox::ItemsObject, &TListBox::SetItems)
            .Boolean("Sorted", &TListBox::Sorted, &TListBox::SetSorted, false)
            .Ordinal("Style", &TListBox::Style, &TListBox::SetStyle, ListBoxStyleTypeInfo(), TListBoxStyle::lbStandard)
            .Event("OnDrawItem", &TListBox::OnDrawItem, "TDrawItemEvent")
            .Event("OnMeasureItem", &TListBox::OnMeasureItem, "TMeasureItemEvent");
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TListBox::TListBox(TComponent* owner)
    : TWinControl(owner)
    , m_items(std::make_unique<TStringList>())
{
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
    m_items->OnChange = [this] {
        // m_sorting is set while SortItems refills the list; without this test its own changes
        // would start another sort.
        if (m_sorted && !m_sorting)
            SortItems();
        if (m_itemIndex >= m_items->Count())
            m_itemIndex = -1;
        Invalidate();
    };
}

TListBox::~TListBox()
{
    // The hook captures this, so it is taken off before the members go.
    m_items->OnChange = nullptr;
}

void TListBox::SetItems(TStringList* items)
{
    if (items)
        m_items->Assign(*items);
}

void TListBox::SortItems()
{
    m_sorting = true;
    std::vector<std::string> lines = m_items->Lines();
    // Compares bytes, so "Zebra" comes before "apple".
    std::stable_sort(lines.begin(), lines.end());
    m_items->BeginUpdate();
    m_items->Clear();
    for (auto& line : lines)
        m_items->Add(line);
    m_items->EndUpdate();
    // Cleared after EndUpdate, because a change notice sent by that call must still find it set.
    m_sorting = false;
}

void TListBox::SetSorted(bool sorted)
{
    m_sorted = sorted;
    if (sorted)
        SortItems();
}

// An index out of range means no choice. With 5 rows in view from row 0, index 7 sets m_topIndex
// to 7 - 5 + 1 = 3, so the chosen row becomes the last one shown.
void TListBox::SetItemIndex(int index)
{
    if (index < -1 || index >= m_items->Count())
        index = -1;
    m_itemIndex = index;
    // Keep the chosen item in view.
    if (index >= 0 && index < m_topIndex)
        m_topIndex = index;
    else if (index >= m_topIndex + VisibleRows())
        m_topIndex = index - VisibleRows() + 1;
    Invalidate();
}

void TListBox::SetTopIndex(int index)
{
    // The inner max gives an empty list the range 0 to 0; std::clamp needs an upper bound that is
    // not below the lower one.
    m_topIndex = std::clamp(index, 0, std::max(m_items->Count() - 1, 0));
    Invalidate();
}

int TListBox::HeightOf(int index) const
{
    int height = m_itemHeight;
    if (m_style == TListBoxStyle::lbOwnerDrawVariable)
        OnMeasureItem(const_cast<TListBox*>(this), index, height);
    return height;
}

int TListBox::VisibleRows() const
{
    // Counts rows of the fixed height between edges of 2 pixels: (97 - 4) / 16 gives 5. The least
    // is 1, so that paging moves even in a very low box.
    return std::max(1, (Height() - 4) / m_itemHeight);
}

TRect TListBox::ItemRect(int index) const
{
    if (index < m_topIndex || index >= m_items->Count())
        return {};
    int top = 2;
    // Heights are added from m_topIndex on: with 16 pixel rows and row 3 on top, row 5 starts at 2
    // + 16 + 16 = 34. In the variable style this calls OnMeasureItem for each row passed, and
    // again on the next ItemRect, so the handler should be quick and give steady answers.
    for (int i = m_topIndex; i < index; ++i)
        top += HeightOf(i);
    return Bounds(2, top, Width() - 4, HeightOf(index));
}

int TListBox::ItemAtPos(TPoint p) const
{
    for (int i = m_topIndex; i < m_items->Count(); ++i) {
        TRect r = ItemRect(i);
        if (r.Top >= Height())
            break;
        if (r.Contains(p))
            return i;
    }
    return -1;
}

void TListBox::Choose(int index)
{
    // A repeated or missing index raises no click; ItemAtPos gives -1 for a press below the last
    // row.
    if (index == m_itemIndex || index < 0 || index >= m_items->Count())
        return;
    SetItemIndex(index);
    Click();
}

bool TListBox::WantsKey(std::uint16_t key, TShiftState) const
{
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

void TListBox::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    int count = m_items->Count();
    if (count == 0)
        return;
    int page = VisibleRows();
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        // With nothing chosen the index is -1, and up and down both give row 0.
        Choose(std::max(m_itemIndex - 1, 0));
        break;
    case VK_DOWN:
    case VK_RIGHT:
        Choose(std::min(m_itemIndex + 1, count - 1));
        break;
    case VK_HOME:
        Choose(0);
        break;
    case VK_END:
        Choose(count - 1);
        break;
    case VK_PRIOR:
        Choose(std::max(m_itemIndex - page, 0));
        break;
    case VK_NEXT:
        Choose(std::min(m_itemIndex + page, count - 1));
        break;
    default:
        return;
    }
    // Marks the key as used, even when the choice stayed where it was.
    key = 0;
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TWinControl::MouseDown(button, shift, x, y);
    if (button == TMouseButton::mbLeft)
        Choose(ItemAtPos({x, y}));
}

void TListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state)
{
    TCanvas& canvas = Canvas();
    // An owner-drawn style without a handler still shows its text.
    if (m_style != TListBoxStyle::lbStandard && OnDrawItem.Assigned()) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    canvas.FillRect(rect);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect text{rect.Left + 2, rect.Top, rect.Right, rect.Bottom};
    canvas.DrawText((*m_items)[index], text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TListBox::PaintWindow(TCanvas& canvas)
{
    TRect client = ClientRect();
    canvas.FillRect(client);
    for (int i = m_topIndex; i < m_items->Count(); ++i) {
        TRect r = ItemRect(i);
        if (r.Top >= client.Bottom)
            break;
        bool selected = i == m_itemIndex;
        TOwnerDrawState state = (selected ? odSelected : 0u) | (Focused() && selected ? odFocused : 0u)
            | (IsEnabledChain() ? 0u : odDisabled);
        canvas.Brush().SetColor(selected ? clHighlight : Color());
        canvas.Font().Assign(Font());
        canvas.Font().SetColor(selected ? clHighlightText : IsEnabledChain() ? Font().Color() : clGrayText);
        DrawItem(i, r, state);
        if (state & odFocused)
            canvas.DrawFocusRect(r);
    }
    if (canvas.Surface()) {
        ThemeState state;
        state.Enabled = IsEnabledChain();
        canvas.Surface()->DrawThemed(ThemeElement::EditFrame, client, state);
    }
}

} // namespace plat
