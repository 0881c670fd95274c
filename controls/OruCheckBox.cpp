/*
 * Gives the bitmap check box a class of its own name in the type registry, with no further
 * properties.
 */
#include "controls/OruCheckBox.h"

#include "platform/rtti/ClassBuilder.h"

namespace qvx {

const plat::TClassInfo& TOruCheckBox::StaticClass()
{
    static const plat::TClassInfo& info = plat::TClassBuilder<TOruCheckBox, TBitCheckBox>("TOruCheckBox").Build();
    return info;
}

TOruCheckBox::TOruCheckBox(plat::TComponent* owner)
    : TBitCheckBox(owner)
{
}

} // namespace qvx
