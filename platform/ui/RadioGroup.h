#pragma once

#include "platform/core/StringList.h"
#include "platform/ui/Panel.h"

#include <memory>

namespace plat {

// A group of radio buttons, one per line of Items, laid out in Columns;
// ItemIndex is the chosen one (-1: none). Choosing runs OnClick.
class TRadioGroup : public TGroupBox {
    PLAT_CLASS(TRadioGroup)

    explicit TRadioGroup(TComponent* owner);
    ~TRadioGroup() override;

    TStringList& Items() { return *m_items; }
    TStringList* ItemsObject() const { return m_items.get(); }
    void SetItems(TStringList* items);
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    int Columns() const { return m_columns; }
    void SetColumns(int columns);
    // The client rectangle of one button and its caption.
    TRect ItemRect(int index) const;

    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    bool WantsKey(std::uint16_t key, TShiftState shift) const override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool ClicksOnMouseUp() const override { return false; }

private:
    void Choose(int index);

    std::unique_ptr<TStringList> m_items;
    int m_itemIndex = -1;
    int m_columns = 1;
};

} // namespace plat
