#pragma once

#include "platform/classes/Component.h"

#include <vector>

namespace qvx {

// The buttons whose glyphs TQVForm gives a disabled image: for a component,
// those of the first kind it matches (a labelled lookup edit's button; the
// button itself for speed buttons, TGSpeedButton and TF2Button included, and
// bitmap buttons; the lookup, delete and clear buttons of a selection
// panel's list); none for others.
// Each button publishes "Glyph" and "NumGlyphs".
std::vector<plat::TComponent*> GlyphButtonsOf(plat::TComponent& component);

} // namespace qvx
