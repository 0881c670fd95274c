/*
 * Declares a list control that owns its lines and keeps two positions in them, the chosen row and
 * the first row shown. The lines may be edited through Items(); the control hears of it through
 * the list's OnChange, so no further call is needed to repaint.
 */
#pragma once

#include "platform/core/StringList.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/WinControl.h"

#include <memory>

namespace plat {

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

// A list of lines of which one (ItemIndex) is chosen; owner-drawn styles
// draw their items through OnDrawItem.
class TListBox : public TWinControl {
    PLAT_CLASS(TListBox)

    explicit TListBox(TComponent* owner);
    ~TListBox() override;

    TCanvas& Canvas() { return ControlCanvas(); }
    TStringList& Items() { return *m_items; }
    TStringList* ItemsObject() const { return m_items.get(); }
    void SetItems(TStringList* items);
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    TListBoxStyle Style() const { return m_style; }
    void SetStyle(TListBoxStyle style) { m_style = style; Invalidate(); }
    int ItemHeight() const { return m_itemHeight; }
    // At least 1, because VisibleRows divides by it.
    void SetItemHeight(int height) { m_itemHeight = std::max(height, 1); Invalidate(); }
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    int TopIndex() const { return m_topIndex; }
    void SetTopIndex(int index);
    // The item under a client point, -1 when none.
    int ItemAtPos(TPoint p) const;
    // Client rectangle of a row; empty for a row above TopIndex or past the end, while a row below
    // the visible part still gets one.
    TRect ItemRect(int index) const;

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    void PaintWindow(TCanvas& canvas) override;
    bool WantsKey(std::uint16_t key, TShiftState shift) const override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // Choose calls Click on the press, so the release must not add another.
    bool ClicksOnMouseUp() const override { return false; }
    // PaintWindow sets the row's brush and font colours before each call and draws the focus
    // rectangle after it.
    virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);

private:
    int HeightOf(int index) const;
    int VisibleRows() const;
    void Choose(int index);
    void SortItems();

    std::unique_ptr<TStringList> m_items;
    int m_itemIndex = -1;
    TListBoxStyle m_style = TListBoxStyle::lbStandard;
    int m_itemHeight = 16;
    bool m_sorted = false;
    int m_topIndex = 0;
    bool m_sorting = false;
};

} // namespace plat
