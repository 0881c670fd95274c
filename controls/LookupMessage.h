#pragma once

#include "platform/ui/Messages.h"

namespace qvx {

// Sent by a lookup button to its form: WParam 0, LParam the control the
// lookup is for. The form treats it as F2 pressed in that control.
constexpr unsigned WM_LOOKUPREQUEST = plat::WM_USER + 10;

} // namespace qvx
