/*
 * Builds the type information for TAlignment once, names in the enum's order.
 */
#include "platform/classes/Alignment.h"

namespace plat {

const TTypeInfo& AlignmentTypeInfo()
{
    static const TTypeInfo info = TTypeInfo::Enumeration("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    return info;
}

} // namespace plat
