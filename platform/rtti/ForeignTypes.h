#pragma once

#include "platform/core/StringList.h"
#include "platform/rtti/ClassBuilder.h"

namespace plat {

// String lists are published under the declared type name "TStrings".
template <>
struct TForeignClass<TStringList> {
    static const TTypeInfo& TypeInfo();
};

} // namespace plat
