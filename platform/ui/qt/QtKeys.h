#pragma once

#include "platform/ui/Keys.h"

#include <Qt>

namespace plat::qt {

// The virtual key of a Qt key, 0 when it has none.
std::uint16_t VirtualKey(int qtKey);
// Qt's key for a virtual key (tests and synthetic input use it).
int QtKey(std::uint16_t virtualKey);
TShiftState ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);

} // namespace plat::qt
