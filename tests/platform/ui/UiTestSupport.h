#pragma once

#include "platform/ui/WinControl.h"

#include <QPoint>
#include <Qt>

#include <string>

namespace plat::test {

// Real Qt input, sent to the control's own window.
void KeyClick(TWinControl& control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void TypeText(TWinControl& control, const std::string& utf8);
void MouseClick(TWinControl& control, QPoint at);
// A click on a control without window: sent to its parent's window.
void MouseClick(TControl& control);
// Paints the control's window into an image and counts pixels that differ from `background`.
int CountPixelsNot(TWinControl& control, TColor background, const TRect& area);

} // namespace plat::test
