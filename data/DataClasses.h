#pragma once

#include "platform/rtti/ClassRegistry.h"

namespace qvx {

// The data modules, the broker, the dataset and connection classes their
// resources name, and the data modules' compiled-in resources.
void RegisterDataClasses();
// The framework's own classes among them: the broker and the data modules.
plat::TClassList DataModuleClasses();

// The 26 dataset field classes, registered by name when the module library
// is loaded and unregistered when it is unloaded. A load counter makes each
// happen once however often initialisation runs.
void RegisterDataSetFieldClasses();
void UnRegisterDataSetFieldClasses();

} // namespace qvx
