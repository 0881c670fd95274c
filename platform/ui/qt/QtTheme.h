#pragma once

#include "platform/ui/Surface.h"

#include <QPainter>
#include <QPalette>

namespace plat::qt {

// Draws one part of a standard control with the application's Qt style.
void DrawThemeElement(QPainter& painter, ThemeElement element, const QRect& rect, const ThemeState& state);

// The platform's colour scheme as a Qt palette, so that styled parts match
// what the controls draw themselves.
QPalette SchemePalette();

} // namespace plat::qt
