#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Surface.h"

#include <memory>
#include <string>

namespace plat {

class TWinControl;

// What the toolkit shows as the hint of the control under the mouse.
struct THintInfo {
    TPoint Point; // client coordinates of the window asking
    std::u16string Text;
    FontSpec Font;
    int HidePause = 2500; // milliseconds the hint stays
};

// How the desktop frames a top-level window.
struct TWindowFrame {
    bool Frameless = false; // no frame at all (menus, drop-down lists)
    bool Resizable = true; // the user may change the size
    bool Minimize = true;
    bool Maximize = true;
    // A dialog: the desktop frames it as one and keeps it above the
    // windows it belongs to.
    bool Dialog = false;
};

// The toolkit window behind one windowed control. It mirrors what the control
// tells it and reports input back to the control as window messages; it
// decides nothing itself.
class IWidgetPeer {
public:
    virtual ~IWidgetPeer() = default;

    // In the parent's client coordinates; screen coordinates for a top-level window.
    virtual void SetBounds(const TRect& bounds) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // The title of a top-level window (child windows draw their own text).
    virtual void SetTitle(const std::u16string& title) = 0;
    virtual void SetCursor(int cursor) = 0;
    // 0 normal, 1 minimised, 2 maximised.
    virtual void SetWindowState(int state) = 0;
    virtual void SetModal(bool modal) = 0;
    // The frame of a top-level window; child windows ignore it.
    virtual void SetFrame(const TWindowFrame& frame) = 0;
    virtual void Invalidate() = 0;
    // Paints at once what is invalid.
    virtual void Update() = 0;
    // Keyboard input of the window goes to this peer.
    virtual void TakeFocus() = 0;
    virtual void BringToFront() = 0;
    virtual TPoint ClientOrigin() const = 0;
    // The window and its child windows as they are drawn now.
    virtual std::unique_ptr<ISurface> Grab() = 0;
};

// What an HTML view asks of its control: the control decides where a link
// leads and which resources (images, style sheets) a page may load.
class IHtmlViewClient {
public:
    virtual ~IHtmlViewClient() = default;
    virtual void LinkActivated(const std::string& href) = 0;
    // The bytes of a resource the page names; empty when it may not have it.
    virtual std::string Resource(const std::string& href) = 0;
};

// The toolkit's own HTML layout inside a windowed control's window: it
// draws and scrolls the document the control gives it and loads nothing by
// itself (no scripts, no network).
class IHtmlViewPeer {
public:
    virtual ~IHtmlViewPeer() = default;

    // UTF-8 HTML; the view starts at its top.
    virtual void SetHtml(const std::string& html) = 0;
    virtual void ScrollToAnchor(const std::string& name) = 0;
    // Scrolls by lines (±1), by pages (±2) or to the top or end (±3).
    virtual void Scroll(int step) = 0;
    // The document's title and its text as the view lays it out (UTF-8).
    virtual std::string Title() const = 0;
    virtual std::string PlainText() const = 0;
};

// The toolkit as a whole: peers, images, the event queue and the screen.
class IWidgetSet {
public:
    virtual ~IWidgetSet() = default;

    virtual std::unique_ptr<IWidgetPeer> CreatePeer(TWinControl& control, IWidgetPeer* parent) = 0;
    // An HTML view filling the window of a peer made by CreatePeer.
    virtual std::unique_ptr<IHtmlViewPeer> CreateHtmlView(IWidgetPeer& window, IHtmlViewClient& client) = 0;
    virtual std::unique_ptr<ISurface> CreateSurface(int width, int height) = 0;
    // Handles the toolkit's pending events; with wait, first sleeps until one arrives.
    virtual void ProcessEvents(bool wait) = 0;
    // Ends a wait in ProcessEvents from the same thread's posted work.
    virtual void WakeUp() = 0;
    virtual TSize ScreenSize() const = 0;
    virtual TPoint CursorPos() const = 0;
    // The cursor over every window of the program; 0 (crDefault) gives each
    // window its own back.
    virtual void SetScreenCursor(int cursor) = 0;
    // Milliseconds the mouse rests before a hint shows.
    virtual void SetHintPause(int milliseconds) = 0;
};

// The widget set this process draws with (Qt 6, started on first use).
IWidgetSet& WidgetSet();

} // namespace plat
