#pragma once

#include "platform/classes/Component.h"
#include "platform/core/Exception.h"

namespace qvx {

// The component of that name and class that its owner's resource made (a
// data module's or a form's); raises plat::Exception when there is none.
template <class T>
T& OwnedComponent(const plat::TComponent& owner, const char* name)
{
    auto* component = dynamic_cast<T*>(owner.FindComponent(name));
    if (!component)
        throw plat::Exception("QVX DLL Internal Error : " + owner.ClassName() + " has no " + name);
    return *component;
}

} // namespace qvx
