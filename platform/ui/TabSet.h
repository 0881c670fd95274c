#pragma once

#include "platform/core/StringList.h"
#include "platform/ui/CustomControl.h"

#include <memory>

namespace plat {

using TTabChangeEvent = TEvent<TObject*, int, bool&>;

// A row of tabs named by the lines of Tabs, one of them chosen (TabIndex).
class TTabSet : public TCustomControl {
    PLAT_CLASS(TTabSet)

    explicit TTabSet(TComponent* owner);
    ~TTabSet() override;

    TStringList& Tabs() { return *m_tabs; }
    TStringList* TabsObject() const { return m_tabs.get(); }
    void SetTabs(TStringList* tabs);
    int TabIndex() const { return m_tabIndex; }
    // OnChange may refuse the change.
    void SetTabIndex(int index);
    TRect TabRect(int index);
    void WndProc(TMessage& message) override;

    TTabChangeEvent OnChange;

protected:
    void Paint() override;
    bool WantsKey(std::uint16_t key, TShiftState shift) const override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    bool ClicksOnMouseUp() const override { return false; }

private:
    std::unique_ptr<TStringList> m_tabs;
    int m_tabIndex = -1;
};

} // namespace plat
