#pragma once

#include "platform/core/StringList.h"
#include "platform/ui/Collection.h"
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
    void SetImageIndex(int index) { m_imageIndex = index; }
    void* Data() const { return m_data; }
    void SetData(void* data) { m_data = data; }
    bool Selected() const;
    void SetSelected(bool selected);
    int Index() const;
    TListView& ListView() const { return m_view; }

private:
    TListView& m_view;
    std::string m_caption;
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

// Rows of items; in the report style with a header of columns and the
// items' sub-items beside their captions.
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
    TListItem* Selected() const { return m_selected; }
    void SetSelected(TListItem* item);
    int ItemIndex() const { return m_selected ? m_selected->Index() : -1; }
    void SetItemIndex(int index);
    bool RowSelect() const { return m_rowSelect; }
    void SetRowSelect(bool rowSelect) { m_rowSelect = rowSelect; Invalidate(); }
    bool GridLines() const { return m_gridLines; }
    void SetGridLines(bool gridLines) { m_gridLines = gridLines; Invalidate(); }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    int RowHeight() const;
    // The row under a client point, -1 when none.
    int ItemAtPos(TPoint p) const;

    TNotifyEvent OnSelectItem;

protected:
    void PaintWindow(TCanvas& canvas) override;
    bool WantsKey(std::uint16_t key, TShiftState shift) const override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    friend class TListItems;
    void ItemRemoved(TListItem* item);
    int HeaderHeight() const { return m_viewStyle == TViewStyle::vsReport ? RowHeight() + 2 : 0; }
    void Choose(int index);

    std::unique_ptr<TListColumns> m_columns;
    TListItems m_items;
    TViewStyle m_viewStyle = TViewStyle::vsIcon;
    TListItem* m_selected = nullptr;
    bool m_rowSelect = false;
    bool m_gridLines = false;
    bool m_readOnly = false;
};

} // namespace plat
