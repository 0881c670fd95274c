#pragma once

#include "platform/ui/CustomControl.h"

#include <memory>
#include <string>

namespace plat {

class TMainMenu;
class TBitmap;

using TModalResult = int;
enum : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : unsigned {
    biSystemMenu = 1u << 0,
    biMinimize = 1u << 1,
    biMaximize = 1u << 2,
    biHelp = 1u << 3,
};
using TBorderIcons = unsigned;

enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};

using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

// A top-level window. It keeps the focus of its controls (the active
// control), sees keys first when KeyPreview is on, turns Tab, arrows, Enter
// and Escape into focus moves and default or cancel button clicks, and runs
// modally in the application's modal loop.
class TCustomForm : public TWinControl {
    PLAT_CLASS(TCustomForm)

    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    TCanvas& Canvas() { return ControlCanvas(); }

    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool keyPreview) { m_keyPreview = keyPreview; }
    TWinControl* ActiveControl() const { return m_activeControl; }
    // Raises EInvalidOperation for a control of another form, or one that
    // cannot take the focus while the form is shown.
    void SetActiveControl(TWinControl* control);
    // The control that receives the keys now: the active control, or the
    // form itself.
    TWinControl* FocusedControl() const { return m_focusedControl; }
    // Makes control the active one; it gets the focus when the form is shown.
    void FocusControl(TWinControl* control);
    // Called when a control leaves the form or is destroyed.
    void ForgetControl(TControl* control);

    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult result) { m_modalResult = result; }
    bool Modal() const { return m_modal; }
    TWindowState WindowState() const { return m_windowState; }
    void SetWindowState(TWindowState state);
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const { return m_position; }
    void SetPosition(TPosition position) { m_position = position; }
    bool Scaled() const { return m_scaled; }
    void SetScaled(bool scaled) { m_scaled = scaled; }
    int PixelsPerInch() const { return m_pixelsPerInch; }
    void SetPixelsPerInch(int ppi) { m_pixelsPerInch = ppi; }
    bool OldCreateOrder() const { return m_oldCreateOrder; }
    void SetOldCreateOrder(bool old) { m_oldCreateOrder = old; }
    TMainMenu* Menu() const { return m_menu; }
    void SetMenu(TMainMenu* menu);
    TPoint ClientOffset() const override;
    TRect ClientRect() const override;
    // While a resource is read the client size waits for the menu (which
    // takes room of its own) and is applied once the form is loaded.
    void SetFormClientWidth(int width);
    void SetFormClientHeight(int height);

    void SetVisible(bool visible) override;
    void SetFocus() override;
    // Raises the window above the others of the desktop.
    void BringToFront();
    bool Active() const { return m_active; }

    // Runs the form in the application's modal loop until ModalResult is
    // set and the close actions allow it; answers the modal result.
    // Raises EInvalidOperation for a form already visible.
    virtual TModalResult ShowModal();
    void Close();
    bool CloseQuery();
    // Frees the form once the event loop has delivered the messages that
    // are pending now (so that the code that called it can finish).
    void Release();
    // Runs OnDestroy, then deletes the form.
    void Free();

    // Runs OnCreate; whoever creates the form calls it once the form (and
    // its resource) is complete.
    virtual void DoCreate();
    // Runs OnDestroy once.
    virtual void BeforeDestruction();

    // The window with its controls as drawn now, and the same as a PNG file.
    std::unique_ptr<TBitmap> GetFormImage();
    bool SaveToPng(const std::string& path);

    void WndProc(TMessage& message) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnPaint;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

protected:
    void CreateHandle() override;
    void PaintWindow(TCanvas& canvas) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    virtual void Activate();
    virtual void Deactivate();

private:
    void SetFocusedControl(TWinControl* control);
    bool HandleDialogKey(TMessage& message);
    void CloseModal();
    void PlaceOnScreen();
    void SetActive(bool active);
    // The desktop's frame as the border style and icons ask for it.
    void ApplyFrame();

    bool m_keyPreview = false;
    TWinControl* m_activeControl = nullptr;
    TWinControl* m_focusedControl = nullptr;
    TWinControl* m_enteredControl = nullptr;
    TModalResult m_modalResult = mrNone;
    bool m_modal = false;
    bool m_freeAfterModal = false;
    bool m_releasing = false;
    bool m_destroyFired = false;
    bool m_placed = false;
    bool m_active = false;
    TWindowState m_windowState = TWindowState::wsNormal;
    TFormBorderStyle m_borderStyle = TFormBorderStyle::bsSizeable;
    TBorderIcons m_borderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition m_position = TPosition::poDesigned;
    bool m_scaled = true;
    int m_pixelsPerInch = kScreenPixelsPerInch;
    bool m_oldCreateOrder = false;
    TMainMenu* m_menu = nullptr;
    int m_loadedClientWidth = -1;
    int m_loadedClientHeight = -1;
};

// The form class that resources name; it publishes the form's properties.
class TForm : public TCustomForm {
    PLAT_CLASS(TForm)

    explicit TForm(TComponent* owner);
};

} // namespace plat
