/*
 * Gives string-list properties one shared type description, made at first use.
 */
#include "platform/rtti/ForeignTypes.h"

namespace plat {

const TTypeInfo& TForeignClass<TStringList>::TypeInfo()
{
    static const TTypeInfo info = TTypeInfo::ForClass("TStrings", nullptr, typeid(TStringList));
    return info;
}

} // namespace plat
