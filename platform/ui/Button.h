#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/WinControl.h"

namespace plat {

// A push button. Default buttons answer Enter, cancel buttons Escape; a
// click hands the button's ModalResult to its form.
class TButton : public TWinControl {
    PLAT_CLASS(TButton)

    explicit TButton(TComponent* owner);

    bool Default() const { return m_default; }
    void SetDefault(bool value);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool value) { m_cancel = value; }
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult result) { m_modalResult = result; }
    // Enter clicks this button now: it has the focus, or it is the default
    // button and no other button has it.
    bool IsActive() const;
    bool Pressed() const { return m_pressed; }

    void Click() override;
    void WndProc(TMessage& message) override;

protected:
    void PaintWindow(TCanvas& canvas) override;
    // The caption area; bitmap buttons draw their glyph beside it.
    virtual void PaintFace(TCanvas& canvas, const TRect& face);
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void KeyUp(std::uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    bool m_default = false;
    bool m_cancel = false;
    TModalResult m_modalResult = mrNone;
    bool m_pressed = false;
};

} // namespace plat
