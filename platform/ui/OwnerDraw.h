#pragma once

#include "platform/rtti/Method.h"
#include "platform/ui/Geometry.h"

namespace plat {

class TWinControl;

// How an owner-drawn item is to look.
enum TOwnerDrawFlag : unsigned { odSelected = 1u << 0, odGrayed = 1u << 1, odDisabled = 1u << 2, odChecked = 1u << 3, odFocused = 1u << 4 };
using TOwnerDrawState = unsigned;

// (control, item index, item rectangle, state): the control's Canvas is
// ready, its brush already the item's background.
using TDrawItemEvent = TEvent<TWinControl*, int, TRect, TOwnerDrawState>;
using TMeasureItemEvent = TEvent<TWinControl*, int, int&>;

} // namespace plat
