#pragma once

#include "platform/ui/WidgetSet.h"

#include <QPointer>
#include <QWidget>

namespace plat {
class TWinControl;
}

namespace plat::qt {

Qt::CursorShape CursorShape(int cursor);

// The one widget class behind every windowed control: it paints through the
// control's WM_PAINT onto a back buffer and turns Qt input into the
// control's window messages.
class PeerWidget final : public QWidget {
public:
    PeerWidget(TWinControl& control, QWidget* parent);

    TWinControl* Control() const { return m_control; }
    void Detach() { m_control = nullptr; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    long long Send(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);
    void SendText(const QString& text, bool alt, unsigned shift);
    std::uintptr_t SizeState() const;

    TWinControl* m_control;
};

// IWidgetPeer over a PeerWidget. The widget is deleted later, never inside
// one of its own event handlers.
class QtPeer final : public IWidgetPeer {
public:
    QtPeer(TWinControl& control, QtPeer* parent);
    ~QtPeer() override;

    void SetBounds(const TRect& bounds) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void SetTitle(const std::u16string& title) override;
    void SetCursor(int cursor) override;
    void SetWindowState(int state) override;
    void SetModal(bool modal) override;
    void SetFrame(const TWindowFrame& frame) override;
    void Invalidate() override;
    void Update() override;
    void TakeFocus() override;
    void BringToFront() override;
    TPoint ClientOrigin() const override;
    std::unique_ptr<ISurface> Grab() override;

    PeerWidget* Widget() const { return m_widget; }

private:
    // A window of fixed size keeps the size its control gives it.
    void ApplySizeLimits(int width, int height);

    QPointer<PeerWidget> m_widget;
    bool m_resizable = true;
};

// The Qt widget of a control's peer, creating the handle when needed.
QWidget* WidgetOf(TWinControl& control);

} // namespace plat::qt
