/*
 * Registers the class information of six data-bound controls in one call; it is an ordinary
 * function, so nothing here is registered until something calls it.
 */
#include "platform/db/DbControlClasses.h"

#include "platform/db/DBCheckBox.h"
#include "platform/db/DBComboBox.h"
#include "platform/db/DBEdit.h"
#include "platform/db/DBNavigator.h"
#include "platform/db/DBRadioGroup.h"
#include "platform/db/WwDBGrid.h"
#include "platform/rtti/ClassRegistry.h"

namespace plat {

void RegisterDbControlClasses()
{
    RegisterClasses({&TDBEdit::StaticClass(), &TDBCheckBox::StaticClass(), &TDBComboBox::StaticClass(),
                     &TDBRadioGroup::StaticClass(), &TwwDBGrid::StaticClass(), &TDBNavigator::StaticClass()});
}

} // namespace plat
