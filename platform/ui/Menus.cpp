/*
 * Builds menus as trees of items and shows one level of a tree at a time in a borderless window. A
 * main menu paints its root's items as a bar and opens an item's sub-items through a popup menu
 * created on first need. Picking an item in the window, by mouse or key, leads to Choose, which
 * closes the window and then opens the next level or runs the item's click. Measuring, painting
 * and hit testing walk the visible items in the same order, so all three must get the same height
 * for an item.
 */
#include "platform/ui/Menus.h"

#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace plat {

// The window of an open popup or drop-down menu.
class TMenuWindow : public TCustomForm {
public:
    // Sizes the window to its items: at least 60 wide, and as tall as the rows plus one pixel of
    // frame above and below. Rows of 19, 8 and 19 give 2 + 46 = 48. Items shown or hidden later do
    // not resize an open window.
    TMenuWindow(TPopupMenu& menu, TMenuItem* parent)
        : TCustomForm(nullptr)
        , m_menu(menu)
        , m_parent(parent)
    {
        SetBorderStyle(TFormBorderStyle::bsNone);
        SetKeyPreview(true);
        SetColor(clMenu);
        Font().Assign(Screen().MenuFont());
        int width = 60;
        int height = 2;
        for (TMenuItem* item : Items()) {
            TSize size = item->MeasureItem(Canvas(), m_menu.OwnerDraw());
            width = std::max(width, size.cx);
            height += size.cy;
        }
        SetBounds(0, 0, width, height);
    }

    // Builds a fresh list on each call, so m_selected and the rows count visible items, not
    // positions in m_parent.
    std::vector<TMenuItem*> Items() const
    {
        std::vector<TMenuItem*> items;
        for (int i = 0; i < m_parent->Count(); ++i)
            if (m_parent->Items(i)->Visible())
                items.push_back(m_parent->Items(i));
        return items;
    }

    int Selected() const { return m_selected; }

    void Choose(TMenuItem* item)
    {
        // Separators and disabled items are refused before the menu closes, so picking one leaves
        // the window open.
        if (!item->Enabled() || item->IsLine())
            return;
        TPopupMenu& menu = m_menu;
        menu.CloseMenu();
        if (item->Count() > 0) {
            TPoint p = ClientToScreen({Width(), 0});
            menu.PopupItems(item, p.X, p.Y);
            return;
        }
        item->Click();
    }

protected:
    void PaintWindow(TCanvas& canvas) override
    {
        canvas.FillRect(ClientRect());
        // Row 0 starts at 1, inside the frame. Rows of 19, 8 and 19 start at 1, 20 and 28; MouseUp
        // repeats this walk to find the row under y.
        int y = 1;
        auto items = Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            TSize size = items[i]->MeasureItem(canvas, m_menu.OwnerDraw());
            items[i]->DrawItem(canvas, Bounds(1, y, Width() - 2, size.cy), int(i) == m_selected, m_menu.OwnerDraw());
            y += size.cy;
        }
        canvas.Brush().SetColor(clBtnShadow);
        canvas.FrameRect(ClientRect());
    }

    void KeyDown(std::uint16_t& key, TShiftState shift) override
    {
        auto items = Items();
        int count = int(items.size());
        if (key == VK_ESCAPE) {
            key = 0;
            m_menu.CloseMenu();
        } else if ((key == VK_DOWN || key == VK_UP) && count > 0) {
            // Both directions wrap. With three items, Down from 2 gives 3 % 3 = 0, and Up from 0
            // gives (0 + 3 - 1) % 3 = 2; adding count keeps that step from going negative.
            m_selected = key == VK_DOWN ? (m_selected + 1) % count : (m_selected + count - 1) % count;
            key = 0;
            Invalidate();
        } else if (key == VK_RETURN && m_selected >= 0 && m_selected < count) {
            key = 0;
            Choose(items[std::size_t(m_selected)]);
        }
    }

    void KeyPress(char& key) override
    {
        if (TMenuItem* item = m_parent->FindAccel(key)) {
            key = 0;
            Choose(item);
        }
    }

    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override
    {
        int top = 1;
        for (TMenuItem* item : Items()) {
            int height = item->MeasureItem(Canvas(), m_menu.OwnerDraw()).cy;
            if (y >= top && y < top + height) {
                Choose(item);
                return;
            }
            top += height;
        }
    }

    bool ClicksOnMouseUp() const override { return false; }

private:
    TPopupMenu& m_menu;
    TMenuItem* m_parent;
    int m_selected = -1;
};

const TClassInfo& TMenuItem::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TMenuItem, TComponent>("TMenuItem")
        .String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
        .Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false)
        .Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true)
        .Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0)
        .String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
        .Boolean("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false)
        .Integer("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, 0)
        .Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true)
        .Event("OnClick", &TMenuItem::OnClick, "TNotifyEvent")
        .Event("OnDrawItem", &TMenuItem::OnDrawItem, "TMenuDrawItemEvent")
        .Event("OnMeasureItem", &TMenuItem::OnMeasureItem, "TMenuMeasureItemEvent")
        .Build();
    return info;
}

TMenuItem::TMenuItem(TComponent* owner)
    : TComponent(owner)
{
}

TMenuItem::~TMenuItem()
{
    // The child's destructor calls Remove on this item, which shrinks m_items; that is what ends
    // the loop.
    while (!m_items.empty())
        delete m_items.back();
    if (m_parent)
        m_parent->Remove(this);
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return m_items[std::size_t(index)];
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

// Takes the item out of its former parent first, so index is clamped against the list without it.
// With A, B, C, adding A again asks for 3, gets 2 and yields B, C, A.
void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (item->m_parent)
        item->m_parent->Remove(item);
    index = std::clamp(index, 0, Count());
    m_items.insert(m_items.begin() + index, item);
    item->m_parent = this;
}

void TMenuItem::Remove(TMenuItem* item)
{
    std::erase(m_items, item);
    item->m_parent = nullptr;
}

void TMenuItem::Delete(int index)
{
    delete Items(index);
}

void TMenuItem::Clear()
{
    while (!m_items.empty())
        delete m_items.back();
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

TMenuItem* TMenuItem::FindAccel(char ch) const
{
    // The first match in list order wins. The cast keeps bytes above 127 from turning negative
    // where char is signed.
    for (TMenuItem* item : m_items)
        if (item->Visible() && IsAccelOf(item->Caption(), static_cast<unsigned char>(ch)))
            return item;
    return nullptr;
}

void TMenuItem::SetParentComponent(TComponent* parent)
{
    if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
    else if (auto* menu = dynamic_cast<TMenu*>(parent))
        menu->Items()->Add(this);
}

void TMenuItem::Click()
{
    if (m_enabled)
        OnClick(this);
}

TSize TMenuItem::MeasureItem(TCanvas& canvas, bool ownerDraw) const
{
    // The 40 covers the 18 pixels DrawItem leaves before the text and the 4 after it, with some to
    // spare. A caption 50 wide gives 90.
    int width = canvas.TextWidth(m_caption) + 40;
    int height = IsLine() ? 8 : canvas.TextHeight("Wg") + 6;
    // The handler receives the standard size and may change it. It is asked again at each paint
    // and mouse release, so its answer must stay the same while the window is open.
    if (ownerDraw)
        OnMeasureItem(const_cast<TMenuItem*>(this), &canvas, width, height);
    return {width, height};
}

void TMenuItem::DrawItem(TCanvas& canvas, const TRect& rect, bool selected, bool ownerDraw) const
{
    if (ownerDraw && OnDrawItem.Assigned()) {
        OnDrawItem(const_cast<TMenuItem*>(this), &canvas, rect, selected);
        return;
    }
    canvas.Brush().SetColor(selected ? clHighlight : clMenu);
    canvas.FillRect(rect);
    if (IsLine()) {
        int y = rect.Top + rect.Height() / 2;
        canvas.Pen().SetColor(clBtnShadow);
        canvas.MoveTo(rect.Left + 2, y);
        canvas.LineTo(rect.Right - 2, y);
        return;
    }
    canvas.Font().SetColor(!m_enabled ? clGrayText : selected ? clHighlightText : clMenuText);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect text{rect.Left + 18, rect.Top, rect.Right - 4, rect.Bottom};
    canvas.DrawText(m_caption, text, DT_SINGLELINE | DT_VCENTER);
    if (m_checked) {
        // The mark fits in the 18 pixels before the text. The pen width goes back to 1 because the
        // next rows share this canvas.
        int cy = rect.Top + rect.Height() / 2;
        canvas.Pen().SetColor(canvas.Font().Color());
        canvas.Pen().SetWidth(2);
        canvas.MoveTo(rect.Left + 5, cy);
        canvas.LineTo(rect.Left + 8, cy + 3);
        canvas.LineTo(rect.Left + 13, cy - 3);
        canvas.Pen().SetWidth(1);
    }
}

const TClassInfo& TMenu::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TMenu, TComponent>("TMenu")
        .Boolean("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw, false)
        .Build();
    return info;
}

TMenu::TMenu(TComponent* owner)
    : TComponent(owner)
    , m_items(new TMenuItem(nullptr))
{
}

TMenu::~TMenu()
{
    // The root was created without an owner, so it is freed here, and its sub-items go with it.
    delete m_items;
}

const TClassInfo& TMainMenu::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TMainMenu, TMenu>("TMainMenu").Build();
    return info;
}

TMainMenu::TMainMenu(TComponent* owner)
    : TMenu(owner)
{
}

void TMainMenu::PaintBar(TCanvas& canvas, const TRect& rect)
{
    // The bar's captions are in the menu font, whose character set decides
    // how their bytes read, not in the font of the form it sits on.
    canvas.Font().Assign(Screen().MenuFont());
    canvas.Brush().SetColor(clMenu);
    canvas.FillRect(rect);
    // Rebuilt at each paint with one entry per item, an empty one for a hidden item, so an index
    // into m_barRects is also an index into Items().
    m_barRects.clear();
    int x = rect.Left + 2;
    for (int i = 0; i < Items()->Count(); ++i) {
        TMenuItem* item = Items()->Items(i);
        if (!item->Visible()) {
            m_barRects.push_back({});
            continue;
        }
        int width = canvas.TextWidth(item->Caption()) + 12;
        TRect box{x, rect.Top, x + width, rect.Bottom};
        m_barRects.push_back(box);
        if (OwnerDraw() && item->OnDrawItem.Assigned()) {
            item->OnDrawItem(item, &canvas, box, false);
        } else {
            canvas.Font().SetColor(item->Enabled() ? clMenuText : clGrayText);
            canvas.Brush().SetStyle(TBrushStyle::bsClear);
            canvas.DrawText(item->Caption(), box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        }
        x += width;
    }
}

TMenuItem* TMainMenu::ItemAtBar(int x)
{
    // Items may have come or gone since the last paint, so both lengths bound the loop. Passing
    // the rectangle's own Top as y leaves the decision to x.
    for (std::size_t i = 0; i < m_barRects.size() && int(i) < Items()->Count(); ++i)
        if (m_barRects[i].Contains({x, m_barRects[i].Top}))
            return Items()->Items(int(i));
    return nullptr;
}

void TMainMenu::ClickBar(int x)
{
    if (TMenuItem* item = ItemAtBar(x))
        Open(item, x);
}

bool TMainMenu::DispatchAccel(char ch)
{
    TMenuItem* item = Items()->FindAccel(ch);
    if (!item)
        return false;
    int index = Items()->IndexOf(item);
    // An item added since the last paint, or before the first one, has no rectangle yet; its menu
    // then opens at 0.
    int x = index < int(m_barRects.size()) ? m_barRects[std::size_t(index)].Left : 0;
    Open(item, x);
    return true;
}

void TMainMenu::Open(TMenuItem* item, int x)
{
    if (!item->Enabled())
        return;
    // An item that has sub-items opens them without raising its own OnClick, as long as a form is
    // set.
    if (item->Count() == 0 || !m_window) {
        item->Click();
        return;
    }
    // The drop-down list is a popup menu over the item's commands.
    if (!m_dropDown)
        m_dropDown = new TPopupMenu(this);
    m_dropDown->SetOwnerDraw(OwnerDraw());
    TPoint p = m_window->ClientToScreen({x, 0});
    m_dropDown->PopupItems(item, p.X, p.Y);
}

const TClassInfo& TPopupMenu::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TPopupMenu, TMenu>("TPopupMenu")
        .Event("OnPopup", &TPopupMenu::OnPopup, "TNotifyEvent")
        .Build();
    return info;
}

TPopupMenu::TPopupMenu(TComponent* owner)
    : TMenu(owner)
{
}

TPopupMenu::~TPopupMenu()
{
    CloseMenu();
}

void TPopupMenu::Popup(int x, int y)
{
    // Runs before the window is built, so a handler can still change captions or visibility. A
    // drop-down list goes straight to PopupItems and does not raise it.
    OnPopup(this);
    PopupItems(Items(), x, y);
}

void TPopupMenu::PopupItems(TMenuItem* parent, int x, int y)
{
    CloseMenu();
    m_window = new TMenuWindow(*this, parent);
    m_window->SetBounds(x, y, m_window->Width(), m_window->Height());
    m_window->Show();
}

TCustomForm* TPopupMenu::Window() const
{
    return m_window;
}

void TPopupMenu::CloseMenu()
{
    if (!m_window)
        return;
    TMenuWindow* window = m_window;
    // Cleared before Hide, so a nested call returns at once. Release is used instead of delete
    // because the call can come from the window's own KeyDown or Choose.
    m_window = nullptr;
    window->Hide();
    window->Release();
}

} // namespace plat
