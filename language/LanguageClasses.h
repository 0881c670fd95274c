#pragma once

#include "platform/rtti/ClassRegistry.h"

namespace qvx {

// The language folder's component classes: TLanguageController,
// TQvLangController and TCodeConverter.
plat::TClassList LanguageClasses();
void RegisterLanguageClasses();

} // namespace qvx
