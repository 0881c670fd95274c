/*
 * Hands the class descriptions of six data-aware controls to the class registry in a single call,
 * and taking each StaticClass here also builds that description if it does not exist yet.
 */
#include "platform/ui/dbctrls/DbControlClasses.h"

#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/dbctrls/DBCheckBox.h"
#include "platform/ui/dbctrls/DBComboBox.h"
#include "platform/ui/dbctrls/DBEdit.h"
#include "platform/ui/dbctrls/DBNavigator.h"
#include "platform/ui/dbctrls/DBRadioGroup.h"
#include "platform/ui/dbctrls/WwDBGrid.h"

namespace plat {

void RegisterDbControlClasses()
{
    RegisterClasses({&TDBEdit::StaticClass(), &TDBCheckBox::StaticClass(), &TDBComboBox::StaticClass(),
                     &TDBRadioGroup::StaticClass(), &TwwDBGrid::StaticClass(), &TDBNavigator::StaticClass()});
}

} // namespace plat
