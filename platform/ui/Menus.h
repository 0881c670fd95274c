#pragma once

#include "platform/classes/Component.h"
#include "platform/rtti/Method.h"
#include "platform/ui/Canvas.h"

#include <string>
#include <vector>

namespace plat {

class TCustomForm;
class TMenuWindow;
class TPopupMenu;

using TMenuDrawItemEvent = TEvent<TObject*, TCanvas*, TRect, bool>;
using TMenuMeasureItemEvent = TEvent<TObject*, TCanvas*, int&, int&>;

// One command of a menu; it holds its sub-items (and frees them).
class TMenuItem : public TComponent {
    PLAT_CLASS(TMenuItem)

    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption) { m_caption = caption; }
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    int ShortCut() const { return m_shortCut; }
    void SetShortCut(int shortCut) { m_shortCut = shortCut; }
    const std::string& Hint() const { return m_hint; }
    void SetHint(const std::string& hint) { m_hint = hint; }
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index) { m_groupIndex = index; }
    bool RadioItem() const { return m_radioItem; }
    void SetRadioItem(bool radio) { m_radioItem = radio; }
    // A separator line ("-").
    bool IsLine() const { return m_caption == "-"; }

    int Count() const { return int(m_items.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const { return m_parent; }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the item out; the caller owns it afterwards.
    void Remove(TMenuItem* item);
    void Delete(int index);
    void Clear();
    int IndexOf(const TMenuItem* item) const;
    // The visible sub-item whose caption marks ch as its accelerator, any case.
    TMenuItem* FindAccel(char ch) const;

    // Resources nest an item in its menu or its parent item.
    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override { return m_parent; }

    // Runs OnClick (enabled items only).
    virtual void Click();
    // Draws the item in its menu: OnDrawItem when the menu is owner-drawn, else the standard look.
    void DrawItem(TCanvas& canvas, const TRect& rect, bool selected, bool ownerDraw) const;
    TSize MeasureItem(TCanvas& canvas, bool ownerDraw) const;

    TNotifyEvent OnClick;
    TMenuDrawItemEvent OnDrawItem;
    TMenuMeasureItemEvent OnMeasureItem;

private:
    std::string m_caption;
    bool m_checked = false;
    bool m_enabled = true;
    bool m_visible = true;
    int m_shortCut = 0;
    std::string m_hint;
    int m_groupIndex = 0;
    bool m_radioItem = false;
    TMenuItem* m_parent = nullptr;
    std::vector<TMenuItem*> m_items;
};

// A menu: a root item holding the commands.
class TMenu : public TComponent {
    PLAT_CLASS(TMenu)

    explicit TMenu(TComponent* owner);
    ~TMenu() override;

    TMenuItem* Items() const { return m_items; }
    bool OwnerDraw() const { return m_ownerDraw; }
    void SetOwnerDraw(bool ownerDraw) { m_ownerDraw = ownerDraw; }

private:
    TMenuItem* m_items;
    bool m_ownerDraw = false;
};

// The bar of commands at the top of a form.
class TMainMenu : public TMenu {
    PLAT_CLASS(TMainMenu)

    static constexpr int kBarHeight = 20;

    explicit TMainMenu(TComponent* owner);

    void SetWindow(TCustomForm* form) { m_window = form; }
    void PaintBar(TCanvas& canvas, const TRect& rect);
    // The bar item under x (client coordinates of the form), or none.
    TMenuItem* ItemAtBar(int x);
    // Opens or runs the item under x.
    void ClickBar(int x);
    // Alt + character: opens or runs the item it marks.
    bool DispatchAccel(char ch);

private:
    void Open(TMenuItem* item, int x);

    TCustomForm* m_window = nullptr;
    std::vector<TRect> m_barRects;
    TPopupMenu* m_dropDown = nullptr;
};

// A menu that pops up at a point (a control's context menu).
class TPopupMenu : public TMenu {
    PLAT_CLASS(TPopupMenu)

    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    // Shows the visible items at the screen point; choosing one runs its
    // click and closes the menu, so does Escape.
    void Popup(int x, int y);
    // The open menu window, or none.
    TCustomForm* Window() const;
    void CloseMenu();

    TNotifyEvent OnPopup;

private:
    friend class TMainMenu;
    friend class TMenuWindow;
    void PopupItems(TMenuItem* parent, int x, int y);

    TMenuWindow* m_window = nullptr;
};

} // namespace plat
