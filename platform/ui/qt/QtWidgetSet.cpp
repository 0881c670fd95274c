/*
 * Provides the platform's widget set on Qt: peers, HTML views, surfaces, event processing, screen
 * and cursor. The one QtWidgetSet is built at the first call of WidgetSet(), and its constructor
 * starts Qt, so that QApplication exists before a peer or surface is made through it. The hint
 * pause is kept in the application's style, where Qt asks for it.
 */
#include "platform/ui/WidgetSet.h"

#include "platform/ui/qt/QtHtmlView.h"
#include "platform/ui/qt/QtPeer.h"
#include "platform/ui/qt/QtSurface.h"
#include "platform/ui/qt/QtTheme.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QProxyStyle>
#include <QScreen>

#include <cerrno>
#include <cstdlib>

namespace plat::qt {

namespace {

// The application's style with the platform's hint pause.
class HintTimingStyle final : public QProxyStyle {
public:
    int Pause = 500;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return Pause;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Starts Qt on first use. Without a display the offscreen platform is taken,
// so that tests and screenshots run on machines without one.
void EnsureApplication()
{
    // An application made elsewhere is taken as it is, with its own style and palette.
    if (QApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own name, which window managers see as the window class.
    static int argc = 1;
    // Static, because QApplication keeps using argc and argv as long as it lives.
    static char* argv[] = {program_invocation_short_name, nullptr};
    auto* app = new QApplication(argc, argv);
    // A new style resets the palette: the style first.
    QApplication::setStyle(new HintTimingStyle());
    app->setPalette(SchemePalette());
    // Without this Qt would quit its event loop when the last window closes.
    app->setQuitOnLastWindowClosed(false);
}

class QtWidgetSet final : public IWidgetSet {
public:
    QtWidgetSet() { EnsureApplication(); }

    std::unique_ptr<IWidgetPeer> CreatePeer(TWinControl& control, IWidgetPeer* parent) override
    {
        return std::make_unique<QtPeer>(control, dynamic_cast<QtPeer*>(parent));
    }

    std::unique_ptr<IHtmlViewPeer> CreateHtmlView(IWidgetPeer& window, IHtmlViewClient& client) override
    {
        return std::make_unique<QtHtmlView>(*static_cast<QtPeer&>(window).Widget(), client);
    }

    std::unique_ptr<ISurface> CreateSurface(int width, int height) override
    {
        return std::make_unique<QtSurface>(width, height);
    }

    void ProcessEvents(bool wait) override
    {
        // processEvents() does not carry out deleteLater() requests, so they are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    }

    void WakeUp() override
    {
        // The posted event ends the wait in ProcessEvents(true), and posting is allowed from other
        // threads. Qt deletes the event.
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::User));
    }

    TSize ScreenSize() const override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return {1024, 768};
        QSize size = screen->size();
        return {size.width(), size.height()};
    }

    TPoint CursorPos() const override
    {
        QPoint p = QCursor::pos();
        return {p.x(), p.y()};
    }

    void SetScreenCursor(int cursor) override
    {
        // Qt stacks override cursors; emptying the stack first keeps at most one, and 0 leaves the
        // widgets' own cursors.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        if (cursor != 0)
            QApplication::setOverrideCursor(QCursor(CursorShape(cursor)));
    }

    void SetHintPause(int milliseconds) override
    {
        // If the application runs with another style, the pause is not stored.
        if (auto* style = dynamic_cast<HintTimingStyle*>(QApplication::style()))
            style->Pause = milliseconds;
    }
};

} // namespace

} // namespace plat::qt

namespace plat {

IWidgetSet& WidgetSet()
{
    static qt::QtWidgetSet widgetSet;
    return widgetSet;
}

} // namespace plat
