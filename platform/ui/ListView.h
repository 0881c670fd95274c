#pragma once

#include "platform/classes/Collection.h"
#include "platform/core/StringList.h"
#include "platform/ui/WinControl.h"

#include <memory>
#include <vector>

namespace plat {

class TListView;

class TListColumn : public TCollectionItem {
    PLAT_CLASS(TListColumn)

    explicit TListColumn(TCollection* collection);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption) { m_caption = caption; Changed(false); }
    int Width() const { return m_width; }
    void SetWidth(int width) { m_width = std::max(width, 0); Changed(true); }
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment) { m_alignment = alignment; Changed(false); }
    void Assign(const TPersistent& source) override;

private:
    std::string m_caption;
    int m_width = 50;
    TAlignment m_alignment = taLeftJustify;
};

class TListColumns : public TCollection {
    PLAT_CLASS(TListColumns)

    explicit TListColumns(TListView* view);
    TListColumn* Items(int index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }
    TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }

protected:
    void Update(TCollectionItem* item) override;

private:
    TListView* m_view;
};

// One row: its caption (first column) and the texts of the other columns.
class TListItem {
public:
    explicit TListItem(TListView& view);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    TStringList& SubItems() { return m_subItems; }
    const TStringList& SubItems() const { return m_subItems; }
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    void* Data() const { return m_data; }
    void SetData(void* data) { m_data = data; }
    bool Selected() const { return m_selected; }
    // May be refused by the view's OnChanging; then the item stays as it is.
    void SetSelected(bool selected);
    bool Focused() const;
    void SetFocused(bool focused);
    int Index() const;
    TListView& ListView() const { return m_view; }

private:
    friend class TListView;
    TListView& m_view;
    std::string m_caption;
    bool m_selected = false;
    TStringList m_subItems;
    int m_imageIndex = -1;
    void* m_data = nullptr;
};

class TListItems {
public:
    explicit TListItems(TListView& view) : m_view(view) {}

    int Count() const { return int(m_items.size()); }
    TListItem* Item(int index) const;
    TListItem* Add();
    TListItem* Insert(int index);
    void Delete(int index);
    void Clear();
    int IndexOf(const TListItem* item) const;

private:
    TListView& m_view;
    std::vector<std::unique_ptr<TListItem>> m_items;
};

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
// What of an item changes: its caption, its image or its selection state.
enum class TItemChange { ctText, ctImage, ctState };

// (the view, the item, whether it is now selected)
using TLVSelectItemEvent = TEvent<TObject*, TListItem*, bool>;
// (the view, the item, what changed)
using TLVChangeEvent = TEvent<TObject*, TListItem*, TItemChange>;
// (the view, the item, what is about to change, in/out allow the change)
using TLVChangingEvent = TEvent<TObject*, TListItem*, TItemChange, bool&>;

// Rows of items; in the report style with a header of columns and the
// items' sub-items beside their captions. Each item has its own selected
// flag; without MultiSelect at most one is selected. The focused item is the
// keyboard's place, and the anchor of Shift ranges is the last item chosen
// without Shift.
class TListView : public TWinControl {
    PLAT_CLASS(TListView)

    explicit TListView(TComponent* owner);
    ~TListView() override;

    TListColumns& Columns() { return *m_columns; }
    TListColumns* ColumnsObject() const { return m_columns.get(); }
    void SetColumns(TListColumns* columns);
    TListItems& Items() { return m_items; }
    TViewStyle ViewStyle() const { return m_viewStyle; }
    void SetViewStyle(TViewStyle style) { m_viewStyle = style; Invalidate(); }
    // The first selected item.
    TListItem* Selected() const;
    // Selects only this item (none for nullptr) and focuses it.
    void SetSelected(TListItem* item);
    int SelCount() const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    TListItem* ItemFocused() const { return m_focused; }
    void SetItemFocused(TListItem* item);
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool multiSelect);
    void SelectAll();
    void ClearSelection();
    bool ShowColumnHeaders() const { return m_showColumnHeaders; }
    void SetShowColumnHeaders(bool show) { m_showColumnHeaders = show; Invalidate(); }
    // When false the selection stays drawn while the view has no focus.
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool hide) { m_hideSelection = hide; Invalidate(); }
    bool RowSelect() const { return m_rowSelect; }
    void SetRowSelect(bool rowSelect) { m_rowSelect = rowSelect; Invalidate(); }
    bool GridLines() const { return m_gridLines; }
    void SetGridLines(bool gridLines) { m_gridLines = gridLines; Invalidate(); }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    int RowHeight() const;
    // The height of the column header; 0 when none is shown.
    int HeaderHeight() const;
    // The row under a client point, -1 when none.
    int ItemAtPos(TPoint p) const;

    TLVSelectItemEvent OnSelectItem;
    TLVChangeEvent OnChange;
    TLVChangingEvent OnChanging;

protected:
    void PaintWindow(TCanvas& canvas) override;
    bool WantsKey(std::uint16_t key, TShiftState shift) const override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    friend class TListItems;
    friend class TListItem;
    void ItemRemoved(TListItem* item);
    bool CanChange(TListItem* item, TItemChange change);
    void Changed(TListItem* item, TItemChange change);
    bool ChangeSelected(TListItem* item, bool selected);
    // Selects exactly the items from `first` to `last` (either order).
    void SelectRange(int first, int last);
    // Moves the focus to a row the way a click or an arrow key does.
    void Choose(int index, TShiftState shift);
    void DrawHeader(TCanvas& canvas, const std::vector<std::pair<int, int>>& columns);

    std::unique_ptr<TListColumns> m_columns;
    TListItems m_items;
    TViewStyle m_viewStyle = TViewStyle::vsIcon;
    TListItem* m_focused = nullptr;
    TListItem* m_anchor = nullptr;
    bool m_multiSelect = false;
    bool m_showColumnHeaders = true;
    bool m_hideSelection = true;
    bool m_rowSelect = false;
    bool m_gridLines = false;
    bool m_readOnly = false;
};

} // namespace plat
