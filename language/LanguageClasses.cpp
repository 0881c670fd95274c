/*
 * Gathers the class descriptions of the language components into one static list, which
 * RegisterLanguageClasses passes to the class registry when it is called.
 */
#include "language/LanguageClasses.h"

#include "language/CodeConverter.h"
#include "language/LanguageController.h"
#include "platform/rtti/ClassRegistry.h"

namespace qvx {

plat::TClassList LanguageClasses()
{
    static const plat::TClassInfo* const classes[] = {
        &TLanguageController::StaticClass(), &TQvLangController::StaticClass(), &TCodeConverter::StaticClass()};
    return classes;
}

void RegisterLanguageClasses()
{
    plat::RegisterClassList(LanguageClasses());
}

} // namespace qvx
