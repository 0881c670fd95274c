/*
 * Connects the controls to Qt widgets in both directions. PeerWidget turns each Qt event it
 * handles into a window message and passes it through Send to its control, while QtPeer carries
 * the control's requests, such as bounds, frame and focus, to the widget. The two lives are
 * separate: QtPeer holds the widget by QPointer because Qt may delete it first, and Detach cuts
 * the widget off from a control that goes first. Keys arrive at the top-level window, which alone
 * takes Qt's focus.
 */
#include "platform/ui/qt/QtPeer.h"

#include "platform/ui/Messages.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/qt/QtKeys.h"
#include "platform/ui/qt/QtSurface.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

namespace plat::qt {

// Numbers without a case of their own, such as 0 or -1, give the arrow.
Qt::CursorShape CursorShape(int cursor)
{
    switch (cursor) {
    case -3: return Qt::CrossCursor;
    case -4: return Qt::IBeamCursor;
    case -6: return Qt::SizeBDiagCursor;
    case -7: return Qt::SizeVerCursor;
    case -8: return Qt::SizeFDiagCursor;
    case -9: return Qt::SizeHorCursor;
    case -11: return Qt::WaitCursor;
    case -18: return Qt::ForbiddenCursor;
    case -21: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

namespace {

// Fractions are cut off, so a position of 10.7 is sent as 10.
LPARAM PointParam(const QPointF& p)
{
    return MakeLParam(int(p.x()), int(p.y()));
}

} // namespace

PeerWidget::PeerWidget(TWinControl& control, QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Window)
    , m_control(&control)
{
    // paintEvent covers the whole widget with its image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Without tracking, Qt reports mouse moves only while a button is held down.
    setMouseTracking(true);
    // The controls keep track of the focus themselves; only windows take
    // Qt's keyboard focus and hand keys to their active control.
    setFocusPolicy(parent ? Qt::NoFocus : Qt::StrongFocus);
}

long long PeerWidget::Send(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam)
{
    // After Detach each message answers 0, which keyPressEvent and the hint code read as not
    // handled.
    if (!m_control)
        return 0;
    return m_control->PeerMessage(msg, wParam, lParam);
}

bool PeerWidget::event(QEvent* event)
{
    // Tab belongs to the controls' own tab order, not to Qt's focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Called directly because QWidget::event would use Tab to move Qt's own focus.
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        THintInfo info;
        info.Point = {help->pos().x(), help->pos().y()};
        // The control fills in info during the call, and a non-zero answer means there is a hint
        // to show.
        if (Send(CM_HINTSHOW, reinterpret_cast<std::uintptr_t>(&info), 0)) {
            QToolTip::setFont(ToQFont(info.Font));
            QToolTip::showText(help->globalPos(), ToQString(info.Text), this, QRect(), info.HidePause);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    if (event->type() == QEvent::WindowActivate)
        Send(WM_ACTIVATE, 1, 0);
    else if (event->type() == QEvent::WindowDeactivate)
        Send(WM_ACTIVATE, 0, 0);
    return QWidget::event(event);
}

void PeerWidget::paintEvent(QPaintEvent*)
{
    if (!m_control)
        return;
    // The control paints into an image of the widget's size, which is then copied to the screen in
    // one step. The pointer is cast to ISurface first because the receiver can only turn the
    // number back into that same type.
    QtSurface surface(width(), height());
    Send(WM_PAINT, reinterpret_cast<std::uintptr_t>(static_cast<ISurface*>(&surface)), 0);
    QPainter painter(this);
    painter.drawImage(0, 0, surface.Image());
}

void PeerWidget::SendText(const QString& text, bool alt, unsigned shift)
{
    if (text.isEmpty())
        return;
    // The message carries the address of this local string, so it is valid only until Send
    // returns.
    std::u16string utf16(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    Send(CM_TEXTINPUT, reinterpret_cast<std::uintptr_t>(&utf16), LPARAM(alt ? shift | ssAlt : shift));
}

void PeerWidget::keyPressEvent(QKeyEvent* event)
{
    TShiftState shift = ShiftState(event->modifiers());
    std::uint16_t vk = VirtualKey(event->key());
    bool alt = shift & ssAlt;
    // A key handler may run its own event loop or close the window, and this widget can be deleted
    // before Send returns.
    QPointer<PeerWidget> alive(this);
    // The key message goes first, and its text follows only if the control did not handle the key.
    // A key without a virtual key goes straight to the text.
    long long handled = vk ? Send(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, LPARAM(shift)) : 0;
    if (!alive || handled)
        return;
    QString text = event->text();
    // Shift+Tab arrives as Backtab; it is sent as a tab character, and the shift flag tells the
    // direction.
    if (event->key() == Qt::Key_Backtab)
        text = QStringLiteral("\t");
    SendText(text, alt, shift);
}

void PeerWidget::keyReleaseEvent(QKeyEvent* event)
{
    TShiftState shift = ShiftState(event->modifiers());
    if (std::uint16_t vk = VirtualKey(event->key()))
        Send((shift & ssAlt) ? WM_SYSKEYUP : WM_KEYUP, vk, LPARAM(shift));
}

void PeerWidget::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is passed on; text still being composed is left out.
    SendText(event->commitString(), false, 0);
    event->accept();
}

void PeerWidget::mousePressEvent(QMouseEvent* event)
{
    unsigned msg = event->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    Send(msg, ShiftState(event->modifiers(), event->buttons()), PointParam(event->position()));
}

void PeerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    unsigned msg = event->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP;
    // On release Qt no longer counts the released button among buttons(), so its flag is absent
    // from the shift state.
    Send(msg, ShiftState(event->modifiers(), event->buttons()), PointParam(event->position()));
}

void PeerWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click here instead of to mousePressEvent.
    if (event->button() == Qt::LeftButton)
        Send(WM_LBUTTONDBLCLK, ShiftState(event->modifiers(), event->buttons()) | ssDouble,
             PointParam(event->position()));
}

void PeerWidget::mouseMoveEvent(QMouseEvent* event)
{
    Send(WM_MOUSEMOVE, ShiftState(event->modifiers(), event->buttons()), PointParam(event->position()));
}

void PeerWidget::wheelEvent(QWheelEvent* event)
{
    // The signed step keeps its sign only if the receiver casts wParam back to a signed type:
    // scrolling down may give -120.
    Send(WM_MOUSEWHEEL, WPARAM(std::intptr_t(event->angleDelta().y())), PointParam(event->position()));
}

void PeerWidget::enterEvent(QEnterEvent*)
{
    Send(CM_MOUSEENTER, 0, 0);
}

void PeerWidget::leaveEvent(QEvent*)
{
    Send(CM_MOUSELEAVE, 0, 0);
}

void PeerWidget::closeEvent(QCloseEvent* event)
{
    // The form decides by its close actions whether it hides, frees itself
    // or stays; the window itself never just goes away.
    event->ignore();
    Send(WM_CLOSE, 0, 0);
}

std::uintptr_t PeerWidget::SizeState() const
{
    // Minimised is tested first because a window can be minimised and maximised at once. Child
    // widgets always count as restored.
    if (isWindow() && (windowState() & Qt::WindowMinimized))
        return SIZE_MINIMIZED;
    if (isWindow() && (windowState() & Qt::WindowMaximized))
        return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

void PeerWidget::resizeEvent(QResizeEvent*)
{
    Send(WM_SIZE, SizeState(), MakeLParam(width(), height()));
}

void PeerWidget::changeEvent(QEvent* event)
{
    // The desktop minimised, maximised or restored the window.
    if (event->type() == QEvent::WindowStateChange && isWindow())
        Send(WM_SIZE, SizeState(), MakeLParam(width(), height()));
    QWidget::changeEvent(event);
}

void PeerWidget::moveEvent(QMoveEvent*)
{
    Send(WM_MOVE, 0, MakeLParam(x(), y()));
}

QtPeer::QtPeer(TWinControl& control, QtPeer* parent)
    : m_widget(new PeerWidget(control, parent ? parent->Widget() : nullptr))
{
}

QtPeer::~QtPeer()
{
    if (!m_widget)
        return;
    // Detaching comes first so that the events caused by hiding no longer reach the control.
    // Leaving the parent keeps the parent's deletion from taking this widget along, and
    // deleteLater waits until running event handlers have returned.
    m_widget->Detach();
    m_widget->hide();
    m_widget->setParent(nullptr);
    m_widget->deleteLater();
}

void QtPeer::SetBounds(const TRect& bounds)
{
    if (!m_widget)
        return;
    const int width = std::max(bounds.Width(), 0);
    const int height = std::max(bounds.Height(), 0);
    // The limits must change before the geometry. A window fixed at 300 by 200 would otherwise
    // refuse to become 400 by 300.
    ApplySizeLimits(width, height);
    m_widget->setGeometry(bounds.Left, bounds.Top, width, height);
}

void QtPeer::SetVisible(bool visible)
{
    if (m_widget)
        m_widget->setVisible(visible);
}

void QtPeer::SetEnabled(bool enabled)
{
    if (m_widget)
        m_widget->setEnabled(enabled);
}

void QtPeer::SetTitle(const std::u16string& title)
{
    if (m_widget && m_widget->isWindow())
        m_widget->setWindowTitle(ToQString(title));
}

void QtPeer::SetCursor(int cursor)
{
    if (m_widget)
        m_widget->setCursor(CursorShape(cursor));
}

void QtPeer::SetWindowState(int state)
{
    if (!m_widget)
        return;
    // State 1 minimises, 2 maximises, and other values restore the window.
    Qt::WindowStates states = state == 1 ? Qt::WindowMinimized : state == 2 ? Qt::WindowMaximized : Qt::WindowNoState;
    m_widget->setWindowState(states);
}

void QtPeer::SetModal(bool modal)
{
    // Qt applies a new modality only when the window is next shown, so a visible window is left
    // alone.
    if (m_widget && m_widget->isWindow() && !m_widget->isVisible())
        m_widget->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

void QtPeer::SetFrame(const TWindowFrame& frame)
{
    if (!m_widget || !m_widget->isWindow())
        return;
    constexpr Qt::WindowFlags kFrameHints = Qt::FramelessWindowHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowMaximizeButtonHint;
    // Hints from an earlier call are cleared first; otherwise a button could be added but never
    // taken away.
    Qt::WindowFlags flags = m_widget->windowFlags() & ~kFrameHints;
    // The window type tells the desktop what kind of window this is
    // (_NET_WM_WINDOW_TYPE on X11; a dialog also names the window it is for).
    if (!frame.Frameless)
        flags = (flags & ~Qt::WindowType_Mask) | (frame.Dialog ? Qt::Dialog : Qt::Window);
    if (frame.Frameless) {
        flags |= Qt::FramelessWindowHint;
    } else {
        // The close button stays: closing is the form's own cancel.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (frame.Minimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (frame.Maximize)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    m_resizable = frame.Resizable || frame.Frameless;
    // Read before the flags change, because setWindowFlags hides the window. Unchanged flags skip
    // that call and so avoid the flicker.
    const bool visible = m_widget->isVisible();
    if (flags != m_widget->windowFlags())
        m_widget->setWindowFlags(flags);
    ApplySizeLimits(m_widget->width(), m_widget->height());
    // Changing the flags of a shown window hides it.
    if (visible && !m_widget->isVisible())
        m_widget->show();
}

void QtPeer::ApplySizeLimits(int width, int height)
{
    if (!m_widget->isWindow())
        return;
    // Lifting both limits also undoes an earlier setFixedSize. Callers have already checked that
    // the widget exists.
    if (m_resizable) {
        m_widget->setMinimumSize(0, 0);
        m_widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        m_widget->setFixedSize(width, height);
    }
}

void QtPeer::Invalidate()
{
    // Qt merges these requests and paints later, whereas Update paints before it returns.
    if (m_widget)
        m_widget->update();
}

void QtPeer::Update()
{
    if (m_widget)
        m_widget->repaint();
}

void QtPeer::TakeFocus()
{
    if (!m_widget)
        return;
    // Child widgets refuse Qt's focus, so their window takes it and receives the keys for them.
    QWidget* window = m_widget->window();
    window->setFocus(Qt::OtherFocusReason);
}

void QtPeer::BringToFront()
{
    if (!m_widget)
        return;
    // The offscreen platform has no window order to change.
    if (!m_widget->isWindow() || QGuiApplication::platformName() != QLatin1String("offscreen"))
        m_widget->raise();
    if (m_widget->isWindow())
        m_widget->activateWindow();
}

TPoint QtPeer::ClientOrigin() const
{
    if (!m_widget)
        return {};
    QPoint p = m_widget->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
}

std::unique_ptr<ISurface> QtPeer::Grab()
{
    // A peer whose widget is gone gives an empty surface, never null.
    if (!m_widget)
        return std::make_unique<QtSurface>(0, 0);
    return std::make_unique<QtSurface>(m_widget->grab().toImage());
}

QWidget* WidgetOf(TWinControl& control)
{
    // The peer may not exist until the handle does. The result is still null when the peer is not
    // a QtPeer or its widget is gone.
    control.HandleNeeded();
    auto* peer = dynamic_cast<QtPeer*>(control.Peer());
    return peer ? peer->Widget() : nullptr;
}

} // namespace plat::qt
