#include "platform/core/Dispatch.h"

namespace plat {

// Out of line so that the vtable of every automation object lives in the
// platform library, whichever library derives from IDispatch.
IDispatch::~IDispatch() = default;

} // namespace plat
