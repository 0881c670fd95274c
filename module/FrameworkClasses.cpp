#include "module/FrameworkClasses.h"

#include "controls/ControlClasses.h"
#include "data/DataClasses.h"
#include "forms/FormClasses.h"
#include "language/LanguageClasses.h"
#include "platform/classes/Component.h"
#include "platform/classes/FormResources.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/dbctrls/DbControlClasses.h"

namespace qvx {

namespace {

// The framework folders' class lists: registered by each folder's function,
// taken out again from the same lists.
constexpr plat::TClassList (*kFrameworkClassLists[])() = {
    QvxControlClasses, LanguageClasses, DataModuleClasses, FormClasses};

// Modules loaded; the shell loads and frees them on its main thread only.
int g_users = 0;

} // namespace

void RegisterFrameworkClasses()
{
    if (g_users++ > 0)
        return;
    plat::RegisterRttiClasses();
    plat::RegisterComponentClasses();
    plat::RegisterUiClasses();
    plat::RegisterDbControlClasses();
    RegisterDataClasses();
    RegisterDataSetFieldClasses();
    RegisterQvxControls();
    RegisterLanguageClasses();
    RegisterFormClasses();
}

void UnRegisterFrameworkClasses()
{
    if (g_users == 0 || --g_users > 0)
        return;
    for (auto classList : kFrameworkClassLists) {
        for (const plat::TClassInfo* info : classList()) {
            plat::UnregisterFormResource(info->ClassName());
            plat::UnRegisterClass(*info);
        }
    }
    UnRegisterDataSetFieldClasses();
}

} // namespace qvx
