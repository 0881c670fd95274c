#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/WidgetSet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

// What a control asks of its window when the window is created.
struct TCreateParams {
    unsigned Style = 0;
    unsigned ExStyle = 0;
    // The window a top-level window belongs to: 0 for the application's,
    // DesktopWindow() for none but the desktop.
    HWND WndParent = 0;
};

using TKeyEvent = TEvent<TObject*, std::uint16_t&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, char&>;

// A control with a window of its own: child controls, a handle created when
// first needed, keyboard input, focus and tab order.
class TWinControl : public TControl {
    PLAT_CLASS(TWinControl)

    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    bool IsWindowed() const override { return true; }

    int ControlCount() const { return int(m_controls.size()); }
    TControl* Controls(int index) const;
    bool ContainsControl(const TControl* control) const;
    // The visible child without window of its own under a client point.
    TControl* ControlAtPos(TPoint p) const;

    // The window handle, creating the window (and its parents') when needed.
    HWND Handle();
    bool HandleAllocated() const { return m_peer != nullptr; }
    void HandleNeeded();
    IWidgetPeer* Peer() const { return m_peer.get(); }
    void DestroyHandle();
    const TCreateParams& WindowParams() const { return m_params; }

    int TabOrder() const;
    void SetTabOrder(int order);
    // The input method the control asks for (published by text controls).
    const std::string& ImeName() const { return m_imeName; }
    void SetImeName(const std::string& name) { m_imeName = name; }
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool tabStop) { m_tabStop = tabStop; }
    // Visible and enabled up to its form.
    virtual bool CanFocus() const;
    // Raises EInvalidOperation when the control cannot take the focus.
    virtual void SetFocus();
    bool Focused() const;
    // Every windowed control inside, depth first in tab order.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop, bool checkParent) const;
    void SelectNext(TWinControl* current, bool forward, bool checkTabStop);

    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void SetText(const std::string& text) override;
    void SetCursor(TCursor cursor) override;
    void Invalidate() override;
    void Update() override;
    // Lays out the aligned children in the client area.
    void Realign();
    // Where the client area starts inside the window (below a form's menu bar).
    virtual TPoint ClientOffset() const { return {}; }

    void WndProc(TMessage& message) override;
    // A message from the toolkit: errors are handled by the application
    // instead of travelling through the toolkit's event code.
    LRESULT PeerMessage(unsigned msg, WPARAM wParam, LPARAM lParam);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnResize;

protected:
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateHandle();
    // Draws the window's own content; the default fills it with Color.
    virtual void PaintWindow(TCanvas& canvas);
    TCanvas& ControlCanvas();
    void PaintControls(ISurface& surface);

    // Keys in the order the toolkit delivers them. KeyDown and KeyPress see
    // the key after the form's preview; zeroing it stops it.
    virtual void KeyDown(std::uint16_t& key, TShiftState shift);
    virtual void KeyUp(std::uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);
    // Keys the control handles itself instead of the form (Tab, arrows,
    // Enter, Escape are otherwise dialog keys).
    virtual bool WantsKey(std::uint16_t key, TShiftState shift) const;
    // Typed characters are the control's input (edits); otherwise they
    // serve as accelerators.
    virtual bool WantsChars() const { return false; }
    virtual void CharInput(char ch) {}
    virtual void DoEnter();
    virtual void DoExit();
    virtual void FocusChanged(bool focused);
    void Resized() override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

    // Runs the keyboard chain; true when the key was consumed.
    bool HandleKeyDown(std::uint16_t key, TShiftState shift);
    void HandleChar(char ch, TShiftState shift);
    bool HandleSysChar(char ch);

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void RouteMouse(TMessage& message);
    void PeerResized(int width, int height);
    TRect PeerBounds() const;
    void PeerMoved(int x, int y);

    std::vector<TControl*> m_controls;
    std::vector<TWinControl*> m_tabList;
    std::unique_ptr<IWidgetPeer> m_peer;
    HWND m_handle = 0;
    TCreateParams m_params;
    bool m_tabStop = false;
    std::string m_imeName;
    bool m_aligning = false;
    std::unique_ptr<TCanvas> m_canvas;
    TControl* m_mouseCapture = nullptr;
};

} // namespace plat
