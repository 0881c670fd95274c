#pragma once

#include "platform/rtti/ClassRegistry.h"

namespace qvx {

// The framework's controls, which form resources create by class name.
plat::TClassList QvxControlClasses();
void RegisterQvxControls();

} // namespace qvx
