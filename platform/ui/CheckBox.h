#pragma once

#include "platform/ui/WinControl.h"

namespace plat {

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
const TTypeInfo& CheckBoxStateTypeInfo(); // "TCheckBoxState"

// A check box with an optional third, grayed state. Changing the state
// runs OnClick, as clicking does.
class TCheckBox : public TWinControl {
    PLAT_CLASS(TCheckBox)

    explicit TCheckBox(TComponent* owner);

    TCheckBoxState State() const { return m_state; }
    void SetState(TCheckBoxState state);
    bool Checked() const { return m_state == TCheckBoxState::cbChecked; }
    void SetChecked(bool checked) { SetState(checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
    bool AllowGrayed() const { return m_allowGrayed; }
    void SetAllowGrayed(bool allow) { m_allowGrayed = allow; }
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment) { m_alignment = alignment; Invalidate(); }

    // Unchecked, then grayed when allowed, then checked, then unchecked.
    virtual void Toggle();
    void WndProc(TMessage& message) override;

protected:
    void PaintWindow(TCanvas& canvas) override;
    void KeyPress(char& key) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool ClicksOnMouseUp() const override { return false; }

private:
    TCheckBoxState m_state = TCheckBoxState::cbUnchecked;
    bool m_allowGrayed = false;
    TAlignment m_alignment = taRightJustify;
};

} // namespace plat
