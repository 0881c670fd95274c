#include "language/LanguageClasses.h"

#include "language/CodeConverter.h"
#include "language/LanguageController.h"
#include "platform/rtti/ClassRegistry.h"

namespace qvx {

void RegisterLanguageClasses()
{
    plat::RegisterClasses({&TLanguageController::StaticClass(), &TQvLangController::StaticClass(),
                           &TCodeConverter::StaticClass()});
}

} // namespace qvx
