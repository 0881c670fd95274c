#pragma once

#include "platform/core/Exception.h"

namespace plat {

// Wrong kind of access, unknown or read-only property, value the property's
// type cannot take.
PLAT_DECLARE_EXCEPTION(EPropertyError, Exception);
// A class name that no registered class carries, or a class without factory.
PLAT_DECLARE_EXCEPTION(EClassNotFound, Exception);

} // namespace plat
