/*
 * Drops the masked edit's change notification while the flag is set; a dropped one is not made up
 * for when the flag clears.
 */
#include "controls/OruMaskEdit.h"

#include "platform/rtti/ClassBuilder.h"

namespace qvx {

const plat::TClassInfo& TOruMaskEdit::StaticClass()
{
    static const plat::TClassInfo& info = plat::TClassBuilder<TOruMaskEdit, plat::TMaskEdit>("TOruMaskEdit").Build();
    return info;
}

TOruMaskEdit::TOruMaskEdit(plat::TComponent* owner)
    : TMaskEdit(owner)
{
}

void TOruMaskEdit::Change()
{
    if (!m_suppressChange)
        TMaskEdit::Change();
}

} // namespace qvx
