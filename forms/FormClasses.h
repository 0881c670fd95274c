#pragma once

#include "platform/rtti/ClassRegistry.h"

namespace qvx {

// The framework's form classes, TQVForm, TfrmRadical and TfrmOneRec, whose
// resources are compiled in beside them.
plat::TClassList FormClasses();
// Registers the form classes and their resources.
void RegisterFormClasses();

} // namespace qvx
