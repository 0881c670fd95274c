/*
 * Keeps a list of pages in one control, shows the active one and draws the row of tabs that
 * selects it. A sheet's m_pageControl and the control's m_pages point at each other, and
 * SetPageControl, SetParent and the destructors keep both sides in step. Mouse, keyboard and
 * accelerator changes ask OnChanging, call ChangeActivePage and then raise OnChange; the property
 * setters raise neither event. While a form loads, the active page is only recorded, and Loaded
 * places and shows the pages. Page indexes count all pages, tab indexes only those whose tab is
 * visible.
 */
#include "platform/ui/PageControl.h"

#include "platform/ui/ControlProps.h"
#include "platform/ui/Form.h"

#include <algorithm>

namespace plat {

const TClassInfo& TTabSheet::StaticClass()
{
    // The lambda runs once, on the first call. It gives the builder a name, which the props
    // helpers need to add the properties that controls share.
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TTabSheet, TWinControl> b("TTabSheet");
        props::Caption(b);
        b.Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
            .Object("Font", &TControl::FontObject, &TControl::SetFont)
            .Stored([](const TControl& c) { return !c.ParentFont(); })
            .Integer("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex, -1)
            .Integer("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored(false)
            .Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
            .Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
            .Boolean("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible, true)
            .Event("OnEnter", &TWinControl::OnEnter, "TNotifyEvent")
            .Event("OnExit", &TWinControl::OnExit, "TNotifyEvent")
            .Event("OnHide", &TTabSheet::OnHide, "TNotifyEvent")
            .Event("OnResize", &TWinControl::OnResize, "TNotifyEvent")
            .Event("OnShow", &TTabSheet::OnShow, "TNotifyEvent");
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TTabSheet::TTabSheet(TComponent* owner)
    : TWinControl(owner)
{
    SetVisibleFlag(false);
    SetBounds(0, 0, 100, 100);
}

TTabSheet::~TTabSheet()
{
    if (m_pageControl)
        m_pageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* pageControl)
{
    if (pageControl == m_pageControl)
        return;
    if (m_pageControl)
        m_pageControl->RemovePage(this);
    m_pageControl = pageControl;
    // The qualified call matters: this class's own SetParent would come back to SetPageControl,
    // find m_pageControl already equal and return without setting the parent.
    TWinControl::SetParent(pageControl);
    if (pageControl)
        pageControl->InsertPage(this);
}

void TTabSheet::SetParent(TWinControl* parent)
{
    if (auto* pageControl = dynamic_cast<TPageControl*>(parent)) {
        SetPageControl(pageControl);
        return;
    }
    if (m_pageControl && parent != m_pageControl) {
        m_pageControl->RemovePage(this);
        m_pageControl = nullptr;
    }
    TWinControl::SetParent(parent);
}

void TTabSheet::SetTabVisible(bool visible)
{
    if (visible == m_tabVisible)
        return;
    m_tabVisible = visible;
    if (!m_pageControl)
        return;
    // m_tabVisible is already false here, so the search passes over this page; it yields null when
    // no other tab is visible, which leaves no active page.
    if (!visible && m_pageControl->ActivePage() == this)
        m_pageControl->SetActivePage(m_pageControl->FindNextPage(this, true, true));
    else if (visible && !m_pageControl->ActivePage())
        m_pageControl->SetActivePage(this);
    m_pageControl->Invalidate();
}

int TTabSheet::PageIndex() const
{
    if (!m_pageControl)
        return -1;
    auto& pages = m_pageControl->m_pages;
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index)
{
    if (!m_pageControl)
        return;
    auto& pages = m_pageControl->m_pages;
    std::erase(pages, this);
    // Clamped after the page is taken out, so index refers to the list without it. With A, B, C,
    // moving A to 5 gives 2 and the order B, C, A.
    index = std::clamp(index, 0, int(pages.size()));
    pages.insert(pages.begin() + index, this);
    m_pageControl->Invalidate();
}

int TTabSheet::TabIndex() const
{
    if (!m_pageControl || !m_tabVisible)
        return -1;
    // Counts the visible tabs before this page. With A, a hidden B and C, page C has PageIndex 2
    // but TabIndex 1.
    int index = 0;
    for (TTabSheet* page : m_pageControl->m_pages) {
        if (page == this)
            return index;
        if (page->m_tabVisible)
            ++index;
    }
    return -1;
}

void TTabSheet::PaintWindow(TCanvas& canvas)
{
    canvas.FillRect(ClientRect());
}

const TClassInfo& TPageControl::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TPageControl, TWinControl> b("TPageControl");
        b.Object("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
        props::Appearance(b);
        b.Boolean("OwnerDraw", &TPageControl::OwnerDraw, &TPageControl::SetOwnerDraw, false)
            .Integer("TabHeight", &TPageControl::TabHeight, &TPageControl::SetTabHeight, 0)
            .Integer("TabWidth", &TPageControl::TabWidth, &TPageControl::SetTabWidth, 0)
            .Event("OnChange", &TPageControl::OnChange, "TNotifyEvent")
            .Event("OnChanging", &TPageControl::OnChanging, "TTabChangingEvent")
            .Event("OnDrawTab", &TPageControl::OnDrawTab, "TDrawTabEvent");
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TPageControl::TPageControl(TComponent* owner)
    : TWinControl(owner)
{
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
}

TPageControl::~TPageControl()
{
    Destroying();
    // Cuts the back pointers, so a sheet destroyed after this point does not call RemovePage on a
    // control that is going away.
    for (TTabSheet* page : m_pages)
        page->m_pageControl = nullptr;
    m_pages.clear();
    m_activePage = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const
{
    if (index < 0 || index >= PageCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return m_pages[std::size_t(index)];
}

void TPageControl::InsertPage(TTabSheet* page)
{
    m_pages.push_back(page);
    page->SetBounds(DisplayRect().Left, DisplayRect().Top, DisplayRect().Width(), DisplayRect().Height());
    // The first page with a visible tab becomes active by itself. During loading this is left to
    // Loaded, since the stored ActivePage may name another page.
    if (!m_activePage && page->TabVisible() && !HasState(csLoading))
        ChangeActivePage(page);
    else
        page->SetVisible(page == m_activePage);
    Invalidate();
}

// Leaves the page's m_pageControl to the caller.
void TPageControl::RemovePage(TTabSheet* page)
{
    if (m_activePage == page) {
        // Searched before the erase, while the page still has its place in the list. With A, B, C,
        // removing C gives A. The search comes back to the page itself when no other tab is
        // visible, hence the test below.
        TTabSheet* next = FindNextPage(page, true, true);
        // Cleared first, so ChangeActivePage has no old page to hide and raises no OnHide on a
        // sheet that may be in its destructor.
        m_activePage = nullptr;
        if (next != page && !HasState(csDestroying))
            ChangeActivePage(next);
    }
    std::erase(m_pages, page);
    Invalidate();
}

int TPageControl::TabCount() const
{
    return int(std::count_if(m_pages.begin(), m_pages.end(), [](TTabSheet* p) { return p->TabVisible(); }));
}

TTabSheet* TPageControl::PageOfTab(int tabIndex) const
{
    // tabIndex goes down only on visible pages, because && skips the right side for hidden ones. A
    // negative index never meets 0, so it ends in null like one that is too large.
    for (TTabSheet* page : m_pages)
        if (page->TabVisible() && tabIndex-- == 0)
            return page;
    return nullptr;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool forward, bool checkTabVisible) const
{
    if (m_pages.empty())
        return nullptr;
    int count = PageCount();
    auto it = std::find(m_pages.begin(), m_pages.end(), current);
    // A page not in the list, or null, starts just outside the range: with three pages, forward
    // starts at 2 and tests 0 first, backward starts at 0 and tests 2 first. The loop's last step
    // tests the start itself, so current is returned when it is the only match.
    int start = it == m_pages.end() ? (forward ? count - 1 : 0) : int(it - m_pages.begin());
    int i = start;
    for (int step = 0; step < count; ++step) {
        i = forward ? (i + 1) % count : (i - 1 + count) % count;
        TTabSheet* page = m_pages[std::size_t(i)];
        if (!checkTabVisible || page->TabVisible())
            return page;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool forward)
{
    TTabSheet* next = FindNextPage(m_activePage, forward, true);
    if (!next || next == m_activePage)
        return;
    bool allow = true;
    // The handler can veto by clearing allow; nothing has changed yet at this point.
    OnChanging(this, allow);
    if (!allow)
        return;
    ChangeActivePage(next);
    OnChange(this);
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page && page->PageControl() != this)
        return;
    // The pages may still lack their final size while loading, so no page is shown and no event is
    // raised.
    if (HasState(csLoading)) {
        m_activePage = page;
        return;
    }
    ChangeActivePage(page);
}

void TPageControl::SetActivePageIndex(int index)
{
    // An index out of range leaves no active page, whereas SetTabIndex ignores one.
    SetActivePage(index >= 0 && index < PageCount() ? m_pages[std::size_t(index)] : nullptr);
}

void TPageControl::SetTabIndex(int tabIndex)
{
    if (TTabSheet* page = PageOfTab(tabIndex))
        SetActivePage(page);
}

void TPageControl::ChangeActivePage(TTabSheet* page)
{
    if (page == m_activePage)
        return;
    TTabSheet* old = m_activePage;
    TCustomForm* form = ParentForm();
    // Worked out before anything is shown or hidden, as the handlers below may move the focus.
    bool focusInside = old && form && form->FocusedControl() && old->ContainsControl(form->FocusedControl());
    // Set before OnShow and OnHide, so their handlers already see the new active page. The new
    // page is shown before the old one is hidden.
    m_activePage = page;
    if (page) {
        page->SetBounds(DisplayRect().Left, DisplayRect().Top, DisplayRect().Width(), DisplayRect().Height());
        page->SetVisible(true);
        page->OnShow(page);
    }
    if (old) {
        // The focus moves to the page control first, so it does not stay on a control inside a
        // hidden page.
        if (focusInside && CanFocus())
            SetFocus();
        old->SetVisible(false);
        old->OnHide(old);
    }
    Invalidate();
}

void TPageControl::PlacePages()
{
    TRect display = DisplayRect();
    for (TTabSheet* page : m_pages) {
        page->SetBounds(display.Left, display.Top, display.Width(), display.Height());
        page->SetVisible(page == m_activePage);
    }
}

void TPageControl::Loaded()
{
    TWinControl::Loaded();
    // A null start makes the search begin at the first page. PlacePages then sets visibility
    // directly, without OnShow.
    if (!m_activePage)
        m_activePage = FindNextPage(nullptr, true, true);
    PlacePages();
}

void TPageControl::Resized()
{
    TWinControl::Resized();
    PlacePages();
}

bool TPageControl::IsOwnerDrawn() const
{
    TCreateParams params;
    // Asks for the creation style each time, so TCS_OWNERDRAWFIXED set in CreateParams counts as
    // well as the property. The cast is needed because this method is const.
    const_cast<TPageControl*>(this)->CreateParams(params);
    return m_ownerDraw || (params.Style & TCS_OWNERDRAWFIXED);
}

void TPageControl::SetTabHeight(int height)
{
    m_tabHeight = std::max(height, 0);
    PlacePages();
    Invalidate();
}

TRect TPageControl::TabRect(int tabIndex)
{
    TCanvas& canvas = ControlCanvas();
    canvas.Font().Assign(Font());
    int height = m_tabHeight > 0 ? m_tabHeight : canvas.TextHeight("Wg") + 6;
    int x = 2;
    for (int i = 0; i < TabCount(); ++i) {
        TTabSheet* page = PageOfTab(i);
        TRect caption{0, 0, 0, 0};
        canvas.DrawText(page->Caption(), caption, DT_SINGLELINE | DT_CALCRECT);
        int width = m_tabWidth > 0 ? m_tabWidth : caption.Width() + 12;
        TRect tab{x, 2, x + width, 2 + height};
        // Only the returned rectangle grows for the active tab; x advances by the plain width.
        // With TabWidth 80 and TabHeight 20, tab 1 is 82 to 162 across and 2 to 22 down, or 80 to
        // 164 and 0 to 24 when active.
        if (i == tabIndex)
            return page == m_activePage ? tab.Inflate(2, 2) : tab;
        x += width;
    }
    return {};
}

TRect TPageControl::DisplayRect() const
{
    TCanvas measure;
    measure.Font().Assign(Font());
    // Must match the height in TabRect. With TabHeight 20 the pages start at 26; the pane is
    // painted 2 pixels larger, from 24, where the active tab ends.
    int height = m_tabHeight > 0 ? m_tabHeight : measure.TextHeight("Wg") + 6;
    return TRect{4, height + 6, Width() - 4, Height() - 4};
}

void TPageControl::DrawTab(int tabIndex, const TRect& rect, bool active)
{
    OnDrawTab(this, tabIndex, rect, active);
}

void TPageControl::PaintWindow(TCanvas& canvas)
{
    TRect client = ClientRect();
    canvas.FillRect(client);
    TRect display = DisplayRect();
    ThemeState paneState;
    paneState.Enabled = IsEnabledChain();
    if (canvas.Surface())
        canvas.Surface()->DrawThemed(ThemeElement::TabPane, display.Inflate(2, 2), paneState);
    bool ownerDrawn = IsOwnerDrawn();
    int active = TabIndex();
    // The active tab is drawn last, over its neighbours.
    std::vector<int> order;
    for (int i = 0; i < TabCount(); ++i)
        if (i != active)
            order.push_back(i);
    if (active >= 0)
        order.push_back(active);
    for (int i : order) {
        TRect rect = TabRect(i);
        // Set again for each tab, because TabRect and an OnDrawTab handler can leave the canvas
        // changed.
        canvas.Font().Assign(Font());
        canvas.Brush().SetColor(Color());
        canvas.Pen().SetColor(clBlack);
        if (ownerDrawn) {
            DrawTab(i, rect, i == active);
            continue;
        }
        ThemeState state;
        state.Enabled = IsEnabledChain();
        state.Selected = i == active;
        if (canvas.Surface())
            canvas.Surface()->DrawThemed(ThemeElement::Tab, rect, state);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        TRect text = rect;
        canvas.DrawText(PageOfTab(i)->Caption(), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (i == active && Focused())
            canvas.DrawFocusRect(rect.Inflate(-3, -3));
    }
}

void TPageControl::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // Runs first, so if it clears the key the page does not change.
    TWinControl::KeyDown(key, shift);
    if (key == VK_LEFT || key == VK_RIGHT) {
        SelectNextPage(key == VK_RIGHT);
        key = 0;
    }
}

void TPageControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TWinControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft)
        return;
    for (int i = 0; i < TabCount(); ++i) {
        if (!TabRect(i).Contains({x, y}))
            continue;
        TTabSheet* page = PageOfTab(i);
        if (page == m_activePage)
            return;
        bool allow = true;
        OnChanging(this, allow);
        if (allow) {
            ChangeActivePage(page);
            OnChange(this);
        }
        return;
    }
}

void TPageControl::WndProc(TMessage& message)
{
    if (message.Msg == CM_DIALOGKEY && message.WParam == VK_TAB && (TShiftState(message.LParam) & ssCtrl)) {
        TCustomForm* form = ParentForm();
        // Ctrl+Tab counts only while the focus is on this control or inside it; Shift reverses the
        // direction.
        if (form && form->FocusedControl() && ContainsControl(form->FocusedControl())) {
            SelectNextPage(!(TShiftState(message.LParam) & ssShift));
            message.Result = 1;
            return;
        }
    }
    if (message.Msg == CM_DIALOGCHAR) {
        for (int i = 0; i < TabCount(); ++i) {
            TTabSheet* page = PageOfTab(i);
            if (IsAccelOf(page->Caption(), static_cast<unsigned char>(message.WParam)) && CanFocus()) {
                if (page != m_activePage) {
                    bool allow = true;
                    OnChanging(this, allow);
                    // A veto leaves the loop without setting Result, so the base class still gets
                    // the character. A match on the page already active counts as handled.
                    if (!allow)
                        break;
                    ChangeActivePage(page);
                    OnChange(this);
                }
                message.Result = 1;
                return;
            }
        }
    }
    TWinControl::WndProc(message);
}

} // namespace plat
