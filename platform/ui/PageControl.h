#pragma once

#include "platform/rtti/Method.h"
#include "platform/ui/CustomControl.h"

#include <vector>

namespace plat {

class TPageControl;

// Style flag of a tab control whose tabs its owner draws.
constexpr unsigned TCS_OWNERDRAWFIXED = 0x2000;

// One page of a page control; only the active page is shown. A page whose
// tab is hidden keeps its place in the page order but gets no tab.
class TTabSheet : public TWinControl {
    PLAT_CLASS(TTabSheet)

    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return m_pageControl; }
    void SetPageControl(TPageControl* pageControl);
    void SetParent(TWinControl* parent) override;
    bool TabVisible() const { return m_tabVisible; }
    void SetTabVisible(bool visible);
    int PageIndex() const;
    void SetPageIndex(int index);
    // The index among the visible tabs, -1 when the tab is hidden.
    int TabIndex() const;
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index) { m_imageIndex = index; }

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void PaintWindow(TCanvas& canvas) override;

private:
    friend class TPageControl;
    TPageControl* m_pageControl = nullptr;
    bool m_tabVisible = true;
    int m_imageIndex = -1;
};

using TTabChangingEvent = TEvent<TObject*, bool&>;
// (control, tab index, tab rectangle, active).
using TDrawTabEvent = TEvent<TObject*, int, TRect, bool>;

// Pages with a row of tabs. With OwnerDraw (or the owner-draw style flag
// of its window) the tabs are drawn by DrawTab.
class TPageControl : public TWinControl {
    PLAT_CLASS(TPageControl)

    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;

    TCanvas& Canvas() { return ControlCanvas(); }
    int PageCount() const { return int(m_pages.size()); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return m_activePage; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return m_activePage ? m_activePage->PageIndex() : -1; }
    void SetActivePageIndex(int index);
    // The visible tab of the active page, -1 when none.
    int TabIndex() const { return m_activePage ? m_activePage->TabIndex() : -1; }
    void SetTabIndex(int tabIndex);
    int TabCount() const;
    // The page of the n-th visible tab.
    TTabSheet* PageOfTab(int tabIndex) const;
    TTabSheet* FindNextPage(TTabSheet* current, bool forward, bool checkTabVisible) const;
    void SelectNextPage(bool forward);
    bool OwnerDraw() const { return m_ownerDraw; }
    void SetOwnerDraw(bool ownerDraw) { m_ownerDraw = ownerDraw; Invalidate(); }
    bool IsOwnerDrawn() const;
    int TabHeight() const { return m_tabHeight; }
    void SetTabHeight(int height);
    int TabWidth() const { return m_tabWidth; }
    void SetTabWidth(int width) { m_tabWidth = std::max(width, 0); Invalidate(); }
    TRect TabRect(int tabIndex);
    // Where the pages go.
    TRect DisplayRect() const;

    void WndProc(TMessage& message) override;

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    TDrawTabEvent OnDrawTab;

protected:
    void PaintWindow(TCanvas& canvas) override;
    // Draws an owner-drawn tab: OnDrawTab when assigned.
    virtual void DrawTab(int tabIndex, const TRect& rect, bool active);
    void Resized() override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    bool ClicksOnMouseUp() const override { return false; }
    void Loaded() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void ChangeActivePage(TTabSheet* page);
    void PlacePages();

    std::vector<TTabSheet*> m_pages;
    TTabSheet* m_activePage = nullptr;
    bool m_ownerDraw = false;
    int m_tabHeight = 0;
    int m_tabWidth = 0;
};

} // namespace plat
