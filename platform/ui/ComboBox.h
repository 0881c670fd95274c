#pragma once

#include "platform/core/StringList.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/WinControl.h"

#include <memory>

namespace plat {

class TCustomForm;
class TListBox;

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// A text with a list to choose it from. Drop-down list styles take their
// text only from the list; the others let the user type. The list drops
// down in a window of its own (F4, Alt+Down or a click on the button).
class TComboBox : public TWinControl {
    PLAT_CLASS(TComboBox)

    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    TCanvas& Canvas() { return ControlCanvas(); }
    TStringList& Items() { return *m_items; }
    TStringList* ItemsObject() const { return m_items.get(); }
    void SetItems(TStringList* items);
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    TComboBoxStyle Style() const { return m_style; }
    void SetStyle(TComboBoxStyle style);
    int DropDownCount() const { return m_dropDownCount; }
    void SetDropDownCount(int count) { m_dropDownCount = std::max(count, 1); }
    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int height) { m_itemHeight = std::max(height, 1); }
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length) { m_maxLength = std::max(length, 0); }
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted) { m_sorted = sorted; }
    // Text comes only from the list.
    bool IsListOnly() const;

    bool DroppedDown() const { return m_dropDown != nullptr; }
    void SetDroppedDown(bool dropped);
    // The open list, for tests and owner drawing; none while closed.
    TListBox* DropDownList() const { return m_list; }

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TDrawItemEvent OnDrawItem;

protected:
    void Loaded() override;
    void PaintWindow(TCanvas& canvas) override;
    bool WantsKey(std::uint16_t key, TShiftState shift) const override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    bool WantsChars() const override { return !IsListOnly(); }
    void CharInput(char ch) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    bool ClicksOnMouseUp() const override { return false; }
    void FocusChanged(bool focused) override;

private:
    friend class TComboDropDown;
    void Choose(int index);
    void CloseUp(int chosen);

    std::unique_ptr<TStringList> m_items;
    int m_itemIndex = -1;
    TComboBoxStyle m_style = TComboBoxStyle::csDropDown;
    int m_dropDownCount = 8;
    int m_itemHeight = 16;
    int m_maxLength = 0;
    bool m_sorted = false;
    TCustomForm* m_dropDown = nullptr;
    TListBox* m_list = nullptr;
};

} // namespace plat
