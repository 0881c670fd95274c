/*
 * Gives the root class its metadata and answers questions about an object's class through the
 * virtual ClassType, so a derived object reports its own class.
 */
#include "platform/rtti/Object.h"

#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassInfo.h"

namespace plat {

TObject::~TObject() = default;

const TClassInfo& TObject::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TObject>("TObject").Build();
    return info;
}

const std::string& TObject::ClassName() const
{
    return ClassType().ClassName();
}

bool TObject::InheritsFrom(const TClassInfo& ancestor) const
{
    return ClassType().InheritsFrom(ancestor);
}

} // namespace plat
