/*
 * Keeps a list of rows with a caption and sub-items and paints them one below the other, in
 * columns for vsReport. Selection changes from keys, mouse or code end in ChangeSelected, which
 * asks OnChanging, sets the flag and tells OnChange and OnSelectItem. The view holds plain
 * pointers to the focused item and to the anchor of range selection; the list calls ItemRemoved
 * before it frees an item, so that they do not dangle. PaintWindow and ItemAtPos use the same row
 * and header heights, so a press hits the row drawn there.
 */
#include "platform/ui/ListView.h"

#include "platform/ui/ControlProps.h"

#include <algorithm>

namespace plat {

namespace {

const TTypeInfo& ViewStyleTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration("TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"});
    return type;
}

unsigned AlignFlags(TAlignment alignment)
{
    return alignment == taCenter ? unsigned(DT_CENTER) : alignment == taRightJustify ? unsigned(DT_RIGHT) : 0u;
}

} // namespace

const TClassInfo& TListColumn::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TListColumn, TCollectionItem>("TListColumn")
        .Ordinal("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment, AlignmentTypeInfo(), taLeftJustify)
        .String("Caption", &TListColumn::Caption, &TListColumn::SetCaption)
        .Integer("Width", &TListColumn::Width, &TListColumn::SetWidth, 50)
        .Build();
    return info;
}

TListColumn::TListColumn(TCollection* collection)
    : TCollectionItem(collection)
{
}

void TListColumn::Assign(const TPersistent& source)
{
    if (const auto* column = dynamic_cast<const TListColumn*>(&source)) {
        m_caption = column->m_caption;
        m_width = column->m_width;
        m_alignment = column->m_alignment;
        // The fields are copied directly and the change is reported once for all three.
        Changed(true);
        return;
    }
    TCollectionItem::Assign(source);
}

const TClassInfo& TListColumns::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TListColumns, TCollection>("TListColumns").Build();
    return info;
}

TListColumns::TListColumns(TListView* view)
    : TCollection(view, TListColumn::StaticClass())
    , m_view(view)
{
}

// The item that changed is ignored: a new width also moves the columns to its right, so the whole
// view is painted again.
void TListColumns::Update(TCollectionItem*)
{
    m_view->Invalidate();
}

TListItem::TListItem(TListView& view)
    : m_view(view)
{
    // A sub-item edit only repaints; unlike SetCaption it raises no OnChange.
    m_subItems.OnChange = [this] { m_view.Invalidate(); };
}

// Changes made by code are told, not asked: a sort moves captions from row
// to row and must not stop half way.
void TListItem::SetCaption(const std::string& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_view.Changed(this, TItemChange::ctText);
}

void TListItem::SetImageIndex(int index)
{
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    m_view.Changed(this, TItemChange::ctImage);
}

void TListItem::SetSelected(bool selected)
{
    // In single selection the others are cleared first. Each goes through ChangeSelected by
    // itself, so a handler may refuse one. Neither the focus nor the anchor moves here, unlike in
    // TListView::SetSelected.
    if (selected && !m_view.MultiSelect())
        for (int i = 0; i < m_view.Items().Count(); ++i)
            if (TListItem* other = m_view.Items().Item(i); other != this)
                m_view.ChangeSelected(other, false);
    m_view.ChangeSelected(this, selected);
}

bool TListItem::Focused() const
{
    return m_view.ItemFocused() == this;
}

void TListItem::SetFocused(bool focused)
{
    if (focused)
        m_view.SetItemFocused(this);
    else if (Focused())
        m_view.SetItemFocused(nullptr);
}

int TListItem::Index() const
{
    return m_view.Items().IndexOf(this);
}

TListItem* TListItems::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return m_items[std::size_t(index)].get();
}

TListItem* TListItems::Add()
{
    return Insert(Count());
}

TListItem* TListItems::Insert(int index)
{
    // An index out of range is moved to the nearest end: 99 in a list of 3 appends at 3.
    index = std::clamp(index, 0, Count());
    // Items are held by pointer, so a TListItem* stays good when the vector grows or is sorted.
    auto it = m_items.insert(m_items.begin() + index, std::make_unique<TListItem>(m_view));
    m_view.Invalidate();
    return it->get();
}

void TListItems::Delete(int index)
{
    TListItem* item = Item(index);
    // Comes before the erase, so that the focused item and the anchor are dropped while the item
    // still exists.
    m_view.ItemRemoved(item);
    m_items.erase(m_items.begin() + index);
    m_view.Invalidate();
}

void TListItems::Clear()
{
    // Null stands for all items: focus and anchor are both dropped.
    m_view.ItemRemoved(nullptr);
    m_items.clear();
    m_view.Invalidate();
}

const TClassInfo& TListItems::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TListItems, TPersistent>("TListItems")
        .Integer("Count", &TListItems::Count, nullptr, 0).Stored(false)
        .Build();
    return info;
}

void TListItems::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TListItems*>(&source);
    if (!other)
        return TPersistent::Assign(source);
    // Clear would empty the source when a list is assigned to itself.
    if (other == this)
        return;
    Clear();
    for (int i = 0; i < other->Count(); ++i) {
        const TListItem& from = *other->Item(i);
        // Added first and filled after, so OnChange handlers run while the list is still partly
        // filled. Selection and focus are not copied.
        TListItem* item = Add();
        item->SetCaption(from.Caption());
        item->SubItems().Assign(from.SubItems());
        item->SetImageIndex(from.ImageIndex());
        item->SetData(from.Data());
    }
}

void TListItems::Sort(const std::function<bool(const TListItem&, const TListItem&)>& less)
{
    // Moves the owning pointers, not the contents, so selection, focus and anchor stay with their
    // items. Equal rows keep their order, so a sort by one key followed by a sort by another keeps
    // the first within ties; less must be a strict ordering, false for equal items.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&less](const std::unique_ptr<TListItem>& a, const std::unique_ptr<TListItem>& b) {
                         return less(*a, *b);
                     });
    m_view.Invalidate();
}

int TListItems::IndexOf(const TListItem* item) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[std::size_t(i)].get() == item)
            return i;
    return -1;
}

const TClassInfo& TListView::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TListView, TWinControl> b("TListView");
        props::Appearance(b);
        b.Object("Columns", &TListView::ColumnsObject, &TListView::SetColumns)
            .Boolean("GridLines", &TListView::GridLines, &TListView::SetGridLines, false)
            .Boolean("HideSelection", &TListView::HideSelection, &TListView::SetHideSelection, true)
            .Boolean("MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect, false)
            .Boolean("ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly, false)
            .Boolean("RowSelect", &TListView::RowSelect, &TListView::SetRowSelect, false)
            .Boolean("ShowColumnHeaders", &TListView::ShowColumnHeaders, &TListView::SetShowColumnHeaders, true)
            .Ordinal("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle, ViewStyleTypeInfo(), TViewStyle::vsIcon)
            .Event("OnChange", &TListView::OnChange, "TLVChangeEvent")
            .Event("OnChanging", &TListView::OnChanging, "TLVChangingEvent")
            .Event("OnSelectItem", &TListView::OnSelectItem, "TLVSelectItemEvent");
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TListView::TListView(TComponent* owner)
    : TWinControl(owner)
    , m_columns(std::make_unique<TListColumns>(this))
    , m_items(*this)
{
    SetBounds(0, 0, 250, 150);
    SetColor(clWindow);
    SetTabStop(true);
}

TListView::~TListView()
{
    // Sets csDestroying, which silences the events, before the items go. They refer to the view,
    // so they are dropped while it is still whole.
    Destroying();
    m_items.Clear();
}

void TListView::SetColumns(TListColumns* columns)
{
    if (columns)
        m_columns->Assign(*columns);
}

void TListView::ItemRemoved(TListItem* item)
{
    if (!item || item == m_focused)
        m_focused = nullptr;
    if (!item || item == m_anchor)
        m_anchor = nullptr;
}

bool TListView::CanChange(TListItem* item, TItemChange change)
{
    // Stays true without a handler, so changes are allowed by default.
    bool allow = true;
    if (!HasState(csDestroying))
        OnChanging(this, item, change, allow);
    return allow;
}

void TListView::Changed(TListItem* item, TItemChange change)
{
    Invalidate();
    if (!HasState(csDestroying))
        OnChange(this, item, change);
}

bool TListView::ChangeSelected(TListItem* item, bool selected)
{
    // Nothing to change counts as success and raises no event; false means that OnChanging
    // refused.
    if (item->m_selected == selected)
        return true;
    if (!CanChange(item, TItemChange::ctState))
        return false;
    item->m_selected = selected;
    Changed(item, TItemChange::ctState);
    if (!HasState(csDestroying))
        OnSelectItem(this, item, selected);
    return true;
}

TListItem* TListView::Selected() const
{
    for (int i = 0; i < m_items.Count(); ++i)
        if (m_items.Item(i)->Selected())
            return m_items.Item(i);
    return nullptr;
}

// Clears the others first. Null does only that and leaves focus and anchor alone; otherwise both
// move to the item, whatever ChangeSelected answered.
void TListView::SetSelected(TListItem* item)
{
    for (int i = 0; i < m_items.Count(); ++i)
        if (TListItem* other = m_items.Item(i); other != item)
            ChangeSelected(other, false);
    if (!item)
        return;
    ChangeSelected(item, true);
    m_focused = item;
    m_anchor = item;
    Invalidate();
}

int TListView::SelCount() const
{
    int count = 0;
    for (int i = 0; i < m_items.Count(); ++i)
        count += m_items.Item(i)->Selected() ? 1 : 0;
    return count;
}

int TListView::ItemIndex() const
{
    TListItem* item = Selected();
    return item ? item->Index() : -1;
}

void TListView::SetItemIndex(int index)
{
    // An index out of range, -1 included, clears the selection.
    SetSelected(index >= 0 && index < m_items.Count() ? m_items.Item(index) : nullptr);
}

void TListView::SetItemFocused(TListItem* item)
{
    m_focused = item;
    Invalidate();
}

void TListView::SetMultiSelect(bool multiSelect)
{
    m_multiSelect = multiSelect;
    // With rows 2 and 4 selected, row 2 stays, being the one Selected finds first.
    if (!multiSelect && SelCount() > 1)
        SetSelected(Selected());
}

void TListView::SelectAll()
{
    if (!m_multiSelect)
        return;
    for (int i = 0; i < m_items.Count(); ++i)
        ChangeSelected(m_items.Item(i), true);
}

void TListView::ClearSelection()
{
    for (int i = 0; i < m_items.Count(); ++i)
        ChangeSelected(m_items.Item(i), false);
}

void TListView::SelectRange(int first, int last)
{
    // The ends may come in either order: 5 and 2 select rows 2 to 5, and rows outside lose their
    // selection.
    auto [low, high] = std::minmax(first, last);
    for (int i = 0; i < m_items.Count(); ++i)
        ChangeSelected(m_items.Item(i), i >= low && i <= high);
}

int TListView::RowHeight() const
{
    // A canvas of its own lets hit tests measure outside of painting. "Wg" has a tall letter and
    // one reaching below the line; 4 is room around the text.
    TCanvas measure;
    measure.Font().Assign(Font());
    return measure.TextHeight("Wg") + 4;
}

int TListView::HeaderHeight() const
{
    // With text 16 high a row takes 20 and the header 22, so the first row starts at 24, two
    // pixels being the edge.
    return m_viewStyle == TViewStyle::vsReport && m_showColumnHeaders ? RowHeight() + 2 : 0;
}

int TListView::ItemAtPos(TPoint p) const
{
    int top = HeaderHeight() + 2;
    // Needed since division cuts toward zero: with top at 24, y = 10 would give -14 / 20 = 0 and
    // hit the first row.
    if (p.Y < top)
        return -1;
    // Only y counts, so a press right of the last column picks the row as well; with rows of 20
    // from 24, y = 50 gives 26 / 20 = 1.
    int index = (p.Y - top) / RowHeight();
    return index < m_items.Count() ? index : -1;
}

// Without modifiers the row becomes the only selected one and the anchor;
// Shift selects from the anchor to it, Ctrl toggles it.
void TListView::Choose(int index, TShiftState shift)
{
    if (index < 0 || index >= m_items.Count())
        return;
    TListItem* item = m_items.Item(index);
    if (m_multiSelect && (shift & ssShift)) {
        // The anchor stays where it is: from 3, Shift on 6 selects 3 to 6, and Shift on 1 after
        // that selects 1 to 3. Without an anchor just the row itself is selected.
        SelectRange(m_anchor ? m_anchor->Index() : index, index);
    } else if (m_multiSelect && (shift & ssCtrl)) {
        ChangeSelected(item, !item->Selected());
        m_anchor = item;
    } else {
        SetSelected(item);
    }
    SetItemFocused(item);
}

bool TListView::WantsKey(std::uint16_t key, TShiftState) const
{
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

void TListView::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    // Ctrl with Alt is left out because AltGr arrives as both and types a character.
    if (key == 'A' && (shift & ssCtrl) && !(shift & ssAlt)) {
        SelectAll();
        key = 0;
        return;
    }
    int count = m_items.Count();
    int index = m_focused ? m_focused->Index() : -1;
    // -2 marks a key not handled here; -1 cannot serve, as End in an empty list gives it.
    int target = key == VK_DOWN ? std::min(index + 1, count - 1)
        : key == VK_UP          ? std::max(index - 1, 0)
        : key == VK_HOME        ? 0
        : key == VK_END         ? count - 1
                                : -2;
    if (target == -2)
        return;
    key = 0;
    // The keyboard keeps Ctrl for moving the focus alone.
    if (m_multiSelect && (shift & ssCtrl) && !(shift & ssShift))
        SetItemFocused(target >= 0 ? m_items.Item(target) : m_focused);
    else
        Choose(target, shift & ssShift);
}

void TListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TWinControl::MouseDown(button, shift, x, y);
    if (button == TMouseButton::mbLeft)
        Choose(ItemAtPos({x, y}), shift);
}

void TListView::DrawHeader(TCanvas& canvas, const std::vector<std::pair<int, int>>& columns)
{
    ThemeState state;
    state.Enabled = IsEnabledChain();
    // PaintWindow calls this only with a header height above 0, that is in vsReport, where columns
    // holds one pair for each list column.
    for (int c = 0; c < m_columns->Count(); ++c) {
        TRect section = Bounds(columns[std::size_t(c)].first, 2, columns[std::size_t(c)].second, HeaderHeight());
        if (canvas.Surface())
            canvas.Surface()->DrawThemed(ThemeElement::HeaderSection, section, state);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        TRect text = section.Inflate(-4, 0);
        canvas.DrawText(m_columns->Items(c)->Caption(), text,
                        DT_SINGLELINE | DT_VCENTER | AlignFlags(m_columns->Items(c)->Alignment()));
    }
}

void TListView::PaintWindow(TCanvas& canvas)
{
    TRect client = ClientRect();
    canvas.FillRect(client);
    int rowHeight = RowHeight();
    bool report = m_viewStyle == TViewStyle::vsReport;
    std::vector<std::pair<int, int>> columns; // left, width
    // Columns 50 and 80 wide give the pairs (2, 50) and (52, 80).
    int x = 2;
    for (int c = 0; c < m_columns->Count(); ++c) {
        columns.push_back({x, m_columns->Items(c)->Width()});
        x += m_columns->Items(c)->Width();
    }
    // Other styles, and a report without columns, show captions alone in one column over the full
    // width.
    if (columns.empty() || !report)
        columns = {{2, client.Width() - 4}};
    // From the left edge at 2 to the end of the last column: 52 + 80 - 2 = 130.
    int rowWidth = columns.back().first + columns.back().second - 2;
    if (HeaderHeight() > 0)
        DrawHeader(canvas, columns);
    // Unfocused, a kept selection is drawn in the face colour as the system does.
    bool focused = Focused();
    bool showSelection = focused || !m_hideSelection;
    TColor highlightColor = focused ? clHighlight : clBtnFace;
    TColor highlightText = focused ? clHighlightText : Font().Color();
    int top = HeaderHeight() + 2;
    for (int i = 0; i < m_items.Count() && top < client.Bottom; ++i, top += rowHeight) {
        TListItem* item = m_items.Item(i);
        bool selected = item->Selected() && showSelection;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            TRect cell = Bounds(columns[c].first, top, columns[c].second, rowHeight);
            bool highlight = selected && (c == 0 || m_rowSelect);
            canvas.Brush().SetColor(highlight ? highlightColor : Color());
            canvas.FillRect(cell);
            canvas.Font().SetColor(highlight ? highlightText : Font().Color());
            canvas.Brush().SetStyle(TBrushStyle::bsClear);
            // Column c shows sub-item c - 1, and a row with too few of them shows blank cells. The
            // reference keeps the temporary string alive until the cell is drawn.
            const std::string& text = c == 0 ? item->Caption()
                : c - 1 < std::size_t(item->SubItems().Count()) ? item->SubItems()[int(c - 1)]
                                                                : std::string();
            TRect inner = cell.Inflate(-4, 0);
            TAlignment alignment = report && int(c) < m_columns->Count() ? m_columns->Items(int(c))->Alignment() : taLeftJustify;
            canvas.DrawText(text, inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | AlignFlags(alignment));
            if (m_gridLines) {
                canvas.Brush().SetColor(clBtnFace);
                canvas.FrameRect(cell);
            }
        }
        if (item == m_focused && focused)
            canvas.DrawFocusRect(Bounds(2, top, m_rowSelect ? rowWidth : columns[0].second, rowHeight));
    }
    ThemeState state;
    state.Enabled = IsEnabledChain();
    // Drawn last, over the edges of the cells.
    if (canvas.Surface())
        canvas.Surface()->DrawThemed(ThemeElement::EditFrame, client, state);
}

} // namespace plat
