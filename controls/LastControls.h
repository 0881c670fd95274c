#pragma once

#include "platform/core/StringList.h"

namespace plat {
class TPageControl;
class TWinControl;
}

namespace qvx {

// For every input page of the page control (all pages but a trailing
// "TbsBrowse" and, before it, a trailing "TbsUDF"; at most the first 16),
// the name of the enabled, visible windowed control placed directly on the
// page with the highest tab order (the first met among equals), taken from
// the components of the page control's owner. Appends the names to `names`
// in page order and sets `last` to the control of the last one; leaves
// `last` alone when no page has such a control.
void CollectLastControls(plat::TPageControl& pageControl, plat::TStringList& names, plat::TWinControl*& last);

} // namespace qvx
