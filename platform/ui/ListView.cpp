#include "platform/ui/ListView.h"

#include "platform/ui/ControlProps.h"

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

void TListColumns::Update(TCollectionItem*)
{
    m_view->Invalidate();
}

TListItem::TListItem(TListView& view)
    : m_view(view)
{
    m_subItems.OnChange = [this] { m_view.Invalidate(); };
}

void TListItem::SetCaption(const std::string& caption)
{
    m_caption = caption;
    m_view.Invalidate();
}

bool TListItem::Selected() const
{
    return m_view.Selected() == this;
}

void TListItem::SetSelected(bool selected)
{
    if (selected)
        m_view.SetSelected(this);
    else if (Selected())
        m_view.SetSelected(nullptr);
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
    index = std::clamp(index, 0, Count());
    auto it = m_items.insert(m_items.begin() + index, std::make_unique<TListItem>(m_view));
    m_view.Invalidate();
    return it->get();
}

void TListItems::Delete(int index)
{
    TListItem* item = Item(index);
    m_view.ItemRemoved(item);
    m_items.erase(m_items.begin() + index);
    m_view.Invalidate();
}

void TListItems::Clear()
{
    m_view.ItemRemoved(nullptr);
    m_items.clear();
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
            .Boolean("ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly, false)
            .Boolean("RowSelect", &TListView::RowSelect, &TListView::SetRowSelect, false)
            .Ordinal("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle, ViewStyleTypeInfo(), TViewStyle::vsIcon)
            .Event("OnSelectItem", &TListView::OnSelectItem, "TNotifyEvent");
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
    Destroying();
    m_selected = nullptr;
    m_items.Clear();
}

void TListView::SetColumns(TListColumns* columns)
{
    if (columns)
        m_columns->Assign(*columns);
}

void TListView::ItemRemoved(TListItem* item)
{
    if (!item || item == m_selected)
        m_selected = nullptr;
}

void TListView::SetSelected(TListItem* item)
{
    if (item == m_selected)
        return;
    m_selected = item;
    Invalidate();
    if (!HasState(csDestroying))
        OnSelectItem(this);
}

void TListView::SetItemIndex(int index)
{
    SetSelected(index >= 0 && index < m_items.Count() ? m_items.Item(index) : nullptr);
}

int TListView::RowHeight() const
{
    TCanvas measure;
    measure.Font().Assign(Font());
    return measure.TextHeight("Wg") + 4;
}

int TListView::ItemAtPos(TPoint p) const
{
    int top = HeaderHeight() + 2;
    if (p.Y < top)
        return -1;
    int index = (p.Y - top) / RowHeight();
    return index < m_items.Count() ? index : -1;
}

void TListView::Choose(int index)
{
    if (index >= 0 && index < m_items.Count())
        SetSelected(m_items.Item(index));
}

bool TListView::WantsKey(std::uint16_t key, TShiftState) const
{
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

void TListView::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    int index = ItemIndex();
    if (key == VK_DOWN) {
        Choose(std::min(index + 1, m_items.Count() - 1));
        key = 0;
    } else if (key == VK_UP) {
        Choose(std::max(index - 1, 0));
        key = 0;
    }
}

void TListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TWinControl::MouseDown(button, shift, x, y);
    if (button == TMouseButton::mbLeft)
        Choose(ItemAtPos({x, y}));
}

void TListView::PaintWindow(TCanvas& canvas)
{
    TRect client = ClientRect();
    canvas.FillRect(client);
    int rowHeight = RowHeight();
    bool report = m_viewStyle == TViewStyle::vsReport;
    std::vector<std::pair<int, int>> columns; // left, width
    int x = 2;
    for (int c = 0; c < m_columns->Count(); ++c) {
        columns.push_back({x, m_columns->Items(c)->Width()});
        x += m_columns->Items(c)->Width();
    }
    if (columns.empty() || !report)
        columns = {{2, client.Width() - 4}};
    ThemeState state;
    state.Enabled = IsEnabledChain();
    if (report) {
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
    int top = HeaderHeight() + 2;
    for (int i = 0; i < m_items.Count() && top < client.Bottom; ++i, top += rowHeight) {
        TListItem* item = m_items.Item(i);
        bool selected = item == m_selected;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            TRect cell = Bounds(columns[c].first, top, columns[c].second, rowHeight);
            bool highlight = selected && (c == 0 || m_rowSelect);
            canvas.Brush().SetColor(highlight ? clHighlight : Color());
            canvas.FillRect(cell);
            canvas.Font().SetColor(highlight ? clHighlightText : Font().Color());
            canvas.Brush().SetStyle(TBrushStyle::bsClear);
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
        if (selected && Focused())
            canvas.DrawFocusRect(Bounds(2, top, m_rowSelect ? x - 2 : columns[0].second, rowHeight));
    }
    if (canvas.Surface())
        canvas.Surface()->DrawThemed(ThemeElement::EditFrame, client, state);
}

} // namespace plat
