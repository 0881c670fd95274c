/*
 * Feeds Qt input events to the platform's controls and reads back what they paint. The input
 * helpers find the Qt widget behind a control and pass it to QTest or send it an event, so a test
 * drives the control's event handling and not its setters. The pixel counter grabs that same
 * widget as an image.
 */
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Form.h"
#include "platform/ui/qt/QtPeer.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <cstdlib>

namespace {

// Tests need no display; set before Qt starts. A platform chosen in the
// environment (xcb under Xvfb, to watch the windows) is kept.
const bool kOffscreen = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();

} // namespace

namespace plat::test {

FormFixture::FormFixture()
    : form(new TForm(nullptr))
{
    form->SetBounds(0, 0, 400, 300);
}

FormFixture::~FormFixture()
{
    form->Free();
    Application().ProcessMessages();
}

void KeyClick(TWinControl& control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(qt::WidgetOf(control), key, modifiers);
}

void TypeText(TWinControl& control, const std::string& utf8)
{
    QWidget* widget = qt::WidgetOf(control);
    for (QChar c : QString::fromStdString(utf8)) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        // Characters beyond ASCII arrive the way an input method commits them.
        QInputMethodEvent event;
        event.setCommitString(QString(c));
        QApplication::sendEvent(widget, &event);
    }
}

void MouseClick(TWinControl& control, QPoint at)
{
    QTest::mouseClick(qt::WidgetOf(control), Qt::LeftButton, Qt::NoModifier, at);
}

void MouseClick(TControl& control)
{
    if (auto* win = dynamic_cast<TWinControl*>(&control)) {
        MouseClick(*win, QPoint(win->Width() / 2, win->Height() / 2));
        return;
    }
    TWinControl* parent = control.Parent();
    TPoint offset = parent->ClientOffset();
    // The point must be relative to the parent's window, so the middle of the control is shifted
    // by the parent's client offset: with offset 0, Left 10 and Width 150 the click lands at x =
    // 10 + 75 = 85.
    MouseClick(*parent, QPoint(offset.X + control.Left() + control.Width() / 2,
                               offset.Y + control.Top() + control.Height() / 2));
}

int CountPixelsNot(TWinControl& control, TColor background, const TRect& area)
{
    QWidget* widget = qt::WidgetOf(control);
    QImage image = widget->grab().toImage();
    int count = 0;
    // Right and Bottom are exclusive, and an area that reaches past the image is cut at its edge.
    for (int y = area.Top; y < area.Bottom && y < image.height(); ++y)
        for (int x = area.Left; x < area.Right && x < image.width(); ++x) {
            QRgb p = image.pixel(x, y);
            if (RGB(qRed(p), qGreen(p), qBlue(p)) != ColorToRGB(background))
                ++count;
        }
    return count;
}

} // namespace plat::test
