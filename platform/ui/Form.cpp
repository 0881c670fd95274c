/*
 * Runs a top-level window: showing and hiding, activation, keyboard focus, closing, modal loops
 * and streaming of its properties. Window messages enter at WndProc, which passes keys to the
 * focused control and turns close, size and activate messages into calls on the form. Frame,
 * window state and focus are kept in fields and passed to the peer when there is one, so they can
 * be set before the window exists. Destruction normally goes through Release, which posts a
 * message that ends in Free, so a form is not deleted while its own handlers are still running.
 */
#include "platform/ui/Form.h"

#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ControlProps.h"
#include "platform/ui/Handles.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Screen.h"

namespace plat {

namespace {

const TTypeInfo& WindowStateTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});
    return type;
}

const TTypeInfo& FormBorderStyleTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration(
        "TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
    return type;
}

const TTypeInfo& BorderIconsTypeInfo()
{
    // Declared before the set type, so it is constructed first and destroyed last.
    static const TTypeInfo element
        = TTypeInfo::Enumeration("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    static const TTypeInfo type = TTypeInfo::SetOf("TBorderIcons", element);
    return type;
}

const TTypeInfo& PositionTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration(
        "TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                      "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
    return type;
}

bool IsArrow(std::uint16_t key)
{
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

} // namespace

const TClassInfo& TCustomForm::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TCustomForm, TWinControl>("TCustomForm").Build();
    return info;
}

// A form starts hidden, so the first SetVisible(true) counts as a change and runs the whole show
// sequence.
TCustomForm::TCustomForm(TComponent* owner)
    : TWinControl(owner)
{
    SetVisibleFlag(false);
    SetParentFont(false);
    SetBounds(0, 0, 320, 240);
    Screen().AddForm(this);
}

TCustomForm::~TCustomForm()
{
    // Covers a form deleted without Free; after Free the call does nothing, because OnDestroy has
    // already fired.
    BeforeDestruction();
    Screen().RemoveForm(this);
    if (Application().MainForm() == this)
        Application().SetMainForm(nullptr);
}

void TCustomForm::BeforeDestruction()
{
    if (m_destroyFired)
        return;
    // Set before the handler runs, so a nested call cannot fire OnDestroy twice.
    m_destroyFired = true;
    OnDestroy(this);
}

void TCustomForm::Free()
{
    // OnDestroy fires here while the derived object is still whole; by the time the base
    // destructor runs, the derived members are gone.
    BeforeDestruction();
    delete this;
}

void TCustomForm::DoCreate()
{
    OnCreate(this);
}

// Null is accepted and clears the active control. Otherwise the control must be a different one
// that belongs to this form. Whether it can take the focus is checked only on a visible form that
// is not loading; before that the choice is merely remembered, and SetVisible tests it when the
// form is shown.
void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == m_activeControl)
        return;
    if (control && (control == this || control->ParentForm() != this
                    || (!HasState(csLoading) && Visible() && !control->CanFocus())))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    FocusControl(control);
}

void TCustomForm::FocusControl(TWinControl* control)
{
    m_activeControl = control == this ? nullptr : control;
    if (Visible())
        SetFocusedControl(control ? control : this);
}

// m_focusedControl is where the focus should be, while m_enteredControl is the control that was
// last told it has it. The two differ only while a change is under way, and both must match for
// the call to be skipped. m_activeControl keeps its value when the focus goes to the form itself
// or to nothing, so SetFocus can return to it.
void TCustomForm::SetFocusedControl(TWinControl* control)
{
    if (control == m_focusedControl && control == m_enteredControl)
        return;
    TWinControl* old = m_enteredControl;
    m_focusedControl = control;
    if (control && control != this)
        m_activeControl = control;
    if (old && old != control) {
        // Cleared before the messages go out, so that a focus change made by the exit handler does
        // not send the old control a second exit. If A is left for B and A's handler focuses C,
        // the nested call enters C, and the outer call then sees C instead of B and stops without
        // entering B.
        m_enteredControl = nullptr;
        old->Perform(WM_KILLFOCUS);
        old->Perform(CM_EXIT);
        // An exit handler may have sent the focus elsewhere.
        if (m_focusedControl != control)
            return;
    }
    m_enteredControl = control;
    if (control && control != old) {
        control->Perform(WM_SETFOCUS);
        control->Perform(CM_ENTER);
    }
    // The window itself must hold the keyboard, since key messages arrive there and WndProc
    // forwards them.
    if (Peer() && Visible())
        Peer()->TakeFocus();
}

// Drops each focus pointer that refers to the control or to something inside it, without sending
// exit or focus messages. The cast to TWinControl is valid only after IsWindowed has been checked.
void TCustomForm::ForgetControl(TControl* control)
{
    auto inside = [control](TWinControl* c) { return c && (c == control || (control->IsWindowed() && static_cast<TWinControl*>(control)->ContainsControl(c))); };
    if (inside(m_activeControl))
        m_activeControl = nullptr;
    if (inside(m_enteredControl))
        m_enteredControl = nullptr;
    if (inside(m_focusedControl))
        m_focusedControl = nullptr;
}

void TCustomForm::SetWindowState(TWindowState state)
{
    // Kept even without a peer; CreateHandle applies it later.
    m_windowState = state;
    if (Peer())
        Peer()->SetWindowState(int(state));
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style)
{
    m_borderStyle = style;
    ApplyFrame();
}

void TCustomForm::SetBorderIcons(TBorderIcons icons)
{
    m_borderIcons = icons;
    ApplyFrame();
}

// Derives the whole frame from style, icons and modal state, so it must be called again whenever
// one of them changes. Without a peer it does nothing, and CreateHandle repeats the call.
void TCustomForm::ApplyFrame()
{
    if (!Peer())
        return;
    using S = TFormBorderStyle;
    const S style = m_borderStyle;
    // With all icons set, bsSizeable gets a resizable edge and both buttons, while bsSingle gets
    // only the minimise button. Without biSystemMenu neither button appears.
    TWindowFrame frame;
    frame.Frameless = style == S::bsNone;
    frame.Resizable = style == S::bsSizeable || style == S::bsSizeToolWin;
    // Dialog and tool windows never offer minimise or maximise, whatever
    // their icons say; a fixed frame cannot maximise either.
    const bool plain = style == S::bsSingle || style == S::bsSizeable;
    frame.Minimize = plain && (m_borderIcons & biSystemMenu) && (m_borderIcons & biMinimize);
    frame.Maximize = frame.Resizable && plain && (m_borderIcons & biSystemMenu) && (m_borderIcons & biMaximize);
    // A dialog belongs to the program's windows; a form shown modally is
    // one whatever its border (it belongs to the window that waits for
    // it). A dialog border on a window of the desktop's own (WndParent)
    // is only a frame: that window belongs to no other.
    const bool owned = WindowParams().WndParent != DesktopWindow();
    frame.Dialog = !frame.Frameless && (m_modal || (style == S::bsDialog && owned));
    // This takes the buttons away from a sizeable form while it is modal; ShowModal calls
    // ApplyFrame again afterwards to bring them back.
    if (frame.Dialog)
        frame.Minimize = frame.Maximize = false;
    Peer()->SetFrame(frame);
}

void TCustomForm::SetMenu(TMainMenu* menu)
{
    m_menu = menu;
    if (menu) {
        // Asks to be told when the menu is destroyed, so that Notification can clear m_menu.
        menu->FreeNotification(this);
        menu->SetWindow(this);
    }
    // The menu bar takes its height from the client area, so the children must be laid out again.
    Realign();
    Invalidate();
}

TPoint TCustomForm::ClientOffset() const
{
    return m_menu ? TPoint{0, TMainMenu::kBarHeight} : TPoint{};
}

// Client coordinates start at 0,0 below the menu bar; ClientOffset holds the shift to window
// coordinates. A window shorter than the bar has a client height of 0, not a negative one.
TRect TCustomForm::ClientRect() const
{
    TPoint offset = ClientOffset();
    return {0, 0, Width(), std::max(0, Height() - offset.Y)};
}

void TCustomForm::SetFormClientWidth(int width)
{
    if (HasState(csLoading))
        m_loadedClientWidth = width;
    SetClientWidth(width);
}

void TCustomForm::SetFormClientHeight(int height)
{
    // The height is applied now and again in Loaded, because a menu set later in loading changes
    // how much of the window is client area.
    if (HasState(csLoading))
        m_loadedClientHeight = height;
    SetClientHeight(height);
}

void TCustomForm::Loaded()
{
    TWinControl::Loaded();
    // A negative value means that no size was recorded during loading. Both fields go back to -1
    // so that the sizes are used once.
    if (m_loadedClientWidth >= 0)
        SetClientWidth(m_loadedClientWidth);
    if (m_loadedClientHeight >= 0)
        SetClientHeight(m_loadedClientHeight);
    m_loadedClientWidth = m_loadedClientHeight = -1;
}

void TCustomForm::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == m_menu) {
        m_menu = nullptr;
        Realign();
    }
}

// Runs on the first show only, so a form that was moved and hidden reappears where it was. The
// four centring positions share one calculation against the screen: a 320 by 240 form on a 1024 by
// 768 screen goes to 352, 264. The lower limit of 0 keeps the top left corner of an oversized form
// on the screen.
void TCustomForm::PlaceOnScreen()
{
    if (m_placed)
        return;
    m_placed = true;
    switch (m_position) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter:
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter: {
        TSize screen = WidgetSet().ScreenSize();
        SetBounds(std::max(0, (screen.cx - Width()) / 2), std::max(0, (screen.cy - Height()) / 2), Width(), Height());
        break;
    }
    default:
        break;
    }
}

void TCustomForm::CreateHandle()
{
    // The peer exists only after this call; the frame and state chosen earlier are then handed to
    // it.
    TWinControl::CreateHandle();
    ApplyFrame();
    Peer()->SetWindowState(int(m_windowState));
}

void TCustomForm::SetVisible(bool visible)
{
    if (visible == Visible())
        return;
    if (visible) {
        PlaceOnScreen();
        HandleNeeded();
        // OnShow runs before the form counts as visible, so a control the handler makes active is
        // only recorded, and is picked up below when the focus is placed.
        DoShow();
        TWinControl::SetVisible(true);
        Peer()->BringToFront();
        SetActive(true);
        // If the remembered control cannot take the focus, the first one found does, and failing
        // that the form itself. This must follow the visibility change, because SetFocusedControl
        // gives the peer the focus only on a visible form.
        TWinControl* first = m_activeControl;
        if (!first || !first->CanFocus())
            first = FindNextControl(nullptr, true, true, false);
        SetFocusedControl(first ? first : this);
    } else {
        TWinControl::SetVisible(false);
        SetActive(false);
        DoHide();
    }
}

void TCustomForm::SetActive(bool active)
{
    if (active == m_active)
        return;
    // Stored before the screen and the handlers are told, so a nested call with the same value
    // returns at once.
    m_active = active;
    if (active) {
        Screen().SetActiveForm(this);
        Activate();
    } else {
        Screen().FormDeactivated(this);
        Deactivate();
    }
}

void TCustomForm::BringToFront()
{
    if (Peer() && Visible())
        Peer()->BringToFront();
}

void TCustomForm::SetFocus()
{
    if (!Visible() || !Enabled())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    SetActive(true);
    SetFocusedControl(m_activeControl ? m_activeControl : this);
}

void TCustomForm::DoShow()
{
    OnShow(this);
}

void TCustomForm::DoHide()
{
    OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action)
{
    OnClose(this, action);
}

void TCustomForm::Activate()
{
    OnActivate(this);
}

void TCustomForm::Deactivate()
{
    OnDeactivate(this);
}

bool TCustomForm::CloseQuery()
{
    // Without a handler the answer stays true, so a form may close by default.
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    if (m_modal) {
        // A modal form only records the result here. The callback in ShowModal notices it and
        // calls CloseModal, which asks OnCloseQuery and OnClose, so they are not asked twice.
        m_modalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    if (action == TCloseAction::caNone)
        return;
    // For the main form any action except caNone ends the program, so caHide or caMinimize has no
    // effect of its own.
    if (Application().MainForm() == this) {
        Application().Terminate();
        return;
    }
    switch (action) {
    case TCloseAction::caHide:
        Hide();
        break;
    case TCloseAction::caMinimize:
        SetWindowState(TWindowState::wsMinimized);
        break;
    case TCloseAction::caFree:
        // Close may have been reached from one of this form's own handlers, so deletion is left to
        // a posted message.
        Release();
        break;
    case TCloseAction::caNone:
        break;
    }
}

// Decides whether a modal result stands. If the query refuses, or OnClose answers caNone, the
// result goes back to mrNone and the form stays open. Every other action, caMinimize included,
// lets the modal state end, and caFree is noted for ShowModal to carry out.
void TCustomForm::CloseModal()
{
    TCloseAction action = TCloseAction::caNone;
    if (CloseQuery()) {
        action = TCloseAction::caHide;
        DoClose(action);
    }
    if (action == TCloseAction::caNone)
        m_modalResult = mrNone;
    m_freeAfterModal = action == TCloseAction::caFree;
}

TModalResult TCustomForm::ShowModal()
{
    if (Visible() || !Enabled() || m_modal)
        throw EInvalidOperation("Cannot make a visible window modal");
    // Set before ApplyFrame, which reads it to make the window a dialog.
    m_modal = true;
    m_modalResult = mrNone;
    m_freeAfterModal = false;
    HandleNeeded();
    ApplyFrame();
    Peer()->SetModal(true);
    // Shared by the normal and the exception path, so that a failure inside the loop does not
    // leave the form modal. m_modal is cleared before ApplyFrame so that the form gets its
    // ordinary frame back.
    auto finish = [this] {
        Hide();
        m_modal = false;
        if (Peer()) {
            Peer()->SetModal(false);
            ApplyFrame();
        }
    };
    try {
        Show();
        // The callback reports true only if a result is set and CloseModal has let it stand.
        Application().RunModal(*this, [this] {
            if (m_modalResult != mrNone)
                CloseModal();
            return m_modalResult != mrNone;
        });
    } catch (...) {
        finish();
        throw;
    }
    // The loop can also end without a result, which counts as a cancel.
    if (m_modalResult == mrNone)
        m_modalResult = mrCancel;
    finish();
    // Release only posts a message, so m_modalResult can still be read for the return value.
    if (m_freeAfterModal)
        Release();
    return m_modalResult;
}

void TCustomForm::Release()
{
    if (m_releasing)
        return;
    // Guards against a second CM_RELEASE, which would be addressed to a form the first one had
    // deleted.
    m_releasing = true;
    PostMessage(Handle(), CM_RELEASE);
}

std::unique_ptr<TBitmap> TCustomForm::GetFormImage()
{
    HandleNeeded();
    // The temporary canvas draws from this surface through a plain pointer, so the image must stay
    // alive until the copy is done. The caller owns the returned bitmap.
    std::unique_ptr<ISurface> image = Peer()->Grab();
    auto bitmap = std::make_unique<TBitmap>(image->Width(), image->Height());
    bitmap->Canvas().CopyRect(Bounds(0, 0, image->Width(), image->Height()), TCanvas(image.get()),
                              Bounds(0, 0, image->Width(), image->Height()));
    return bitmap;
}

bool TCustomForm::SaveToPng(const std::string& path)
{
    HandleNeeded();
    return Peer()->Grab()->Save(path, "PNG");
}

void TCustomForm::PaintWindow(TCanvas& canvas)
{
    // The background covers the full window and has to come first, since the menu bar and OnPaint
    // draw over it.
    canvas.FillRect(Bounds(0, 0, Width(), Height()));
    if (m_menu)
        m_menu->PaintBar(canvas, Bounds(0, 0, Width(), TMainMenu::kBarHeight));
    if (OnPaint.Assigned()) {
        ISurface* surface = canvas.Surface();
        TPoint origin = surface->Origin();
        // Moves the origin below the menu bar, so that 0,0 in an OnPaint handler is the top left
        // of the client area. The old origin is put back afterwards for whatever is drawn next.
        surface->SetOrigin({origin.X, origin.Y + ClientOffset().Y});
        OnPaint(this);
        surface->SetOrigin(origin);
    }
}

// Returns true when the key has been used up. A focused form counts as no current control, so Tab
// then has no starting point and arrows are left alone.
bool TCustomForm::HandleDialogKey(TMessage& message)
{
    auto key = std::uint16_t(message.WParam);
    auto shift = TShiftState(message.LParam);
    TWinControl* current = m_focusedControl == this ? nullptr : m_focusedControl;
    // Alt+F4 asks the window to close, as the desktop's close does.
    if (key == VK_F4 && (shift & (ssAlt | ssCtrl | ssShift)) == ssAlt) {
        PostMessage(Handle(), WM_CLOSE);
        return true;
    }
    if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
        SelectNext(current, !(shift & ssShift), true);
        return true;
    }
    // Arrows move among the controls of the same parent, right and down going forward. The key is
    // used up even when there is no other control to move to.
    if (IsArrow(key) && current && current->Parent()) {
        bool forward = key == VK_RIGHT || key == VK_DOWN;
        if (TWinControl* next = current->Parent()->FindNextControl(current, forward, false, true))
            next->SetFocus();
        return true;
    }
    return false;
}

void TCustomForm::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case CM_TEXTINPUT:
        // Keys reach the window; they belong to its focused control.
        if (m_focusedControl && m_focusedControl != this) {
            message.Result = m_focusedControl->Perform(message.Msg, message.WParam, message.LParam);
            return;
        }
        break;
    case CM_DIALOGKEY:
        if (HandleDialogKey(message)) {
            message.Result = 1;
            return;
        }
        break;
    case CM_DIALOGCHAR:
        if (m_menu && (message.LParam & ssAlt) && m_menu->DispatchAccel(char(message.WParam))) {
            message.Result = 1;
            return;
        }
        break;
    case WM_LBUTTONDOWN:
        // The mouse position is in window coordinates, so a y below the bar height means the menu
        // bar was hit. Such a click goes no further.
        if (m_menu && HiWordSigned(message.LParam) < TMainMenu::kBarHeight) {
            m_menu->ClickBar(LoWordSigned(message.LParam));
            return;
        }
        break;
    case WM_SIZE:
        // The field is written directly because the window has already changed; SetWindowState
        // would send the state back to the peer. The message then continues to the inherited
        // handling.
        m_windowState = message.WParam == SIZE_MINIMIZED ? TWindowState::wsMinimized
            : message.WParam == SIZE_MAXIMIZED           ? TWindowState::wsMaximized
                                                         : TWindowState::wsNormal;
        break;
    case WM_CLOSE:
        Close();
        return;
    case WM_ACTIVATE:
        // A hidden form ignores activation, which keeps OnActivate from firing before it is shown.
        if (Visible())
            SetActive(message.WParam != 0);
        return;
    case CM_RELEASE:
        // The form no longer exists after this call, so nothing may touch a member before
        // returning.
        Free();
        return;
    default:
        break;
    }
    TWinControl::WndProc(message);
}

const TClassInfo& TForm::StaticClass()
{
    // The builder needs a name here because the props helpers add their groups of properties to it
    // between the chained calls. The lambda still runs just once, on first use.
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TForm, TCustomForm> b("TForm");
        b.Object("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
            .Ordinal("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons, BorderIconsTypeInfo(),
                     std::int64_t(biSystemMenu | biMinimize | biMaximize))
            .Ordinal("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, FormBorderStyleTypeInfo(),
                     TFormBorderStyle::bsSizeable);
        props::Caption(b);
        // These setters differ from the plain control ones in that they remember the size while
        // loading, for Loaded to apply again.
        b.Integer("ClientHeight", &TControl::ClientHeight, &TCustomForm::SetFormClientHeight)
            .Integer("ClientWidth", &TControl::ClientWidth, &TCustomForm::SetFormClientWidth);
        props::Appearance(b);
        b.Boolean("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false)
            .Object("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
            .Boolean("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder, false)
            .Integer("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
            .Ordinal("Position", &TCustomForm::Position, &TCustomForm::SetPosition, PositionTypeInfo(),
                     TPosition::poDesigned)
            .Boolean("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled, true)
            .Ordinal("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState, WindowStateTypeInfo(),
                     TWindowState::wsNormal)
            .Event("OnActivate", &TCustomForm::OnActivate, "TNotifyEvent")
            .Event("OnClose", &TCustomForm::OnClose, "TCloseEvent")
            .Event("OnCloseQuery", &TCustomForm::OnCloseQuery, "TCloseQueryEvent")
            .Event("OnCreate", &TCustomForm::OnCreate, "TNotifyEvent")
            .Event("OnDeactivate", &TCustomForm::OnDeactivate, "TNotifyEvent")
            .Event("OnDestroy", &TCustomForm::OnDestroy, "TNotifyEvent")
            .Event("OnHide", &TCustomForm::OnHide, "TNotifyEvent")
            .Event("OnKeyDown", &TWinControl::OnKeyDown, "TKeyEvent")
            .Event("OnKeyPress", &TWinControl::OnKeyPress, "TKeyPressEvent")
            .Event("OnKeyUp", &TWinControl::OnKeyUp, "TKeyEvent")
            .Event("OnPaint", &TCustomForm::OnPaint, "TNotifyEvent")
            .Event("OnResize", &TWinControl::OnResize, "TNotifyEvent")
            .Event("OnShow", &TCustomForm::OnShow, "TNotifyEvent");
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TForm::TForm(TComponent* owner)
    : TCustomForm(owner)
{
}

} // namespace plat
