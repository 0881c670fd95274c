#include "environment/LibRTTI.h"

#include "platform/rtti/ClassInfo.h"
#include "platform/rtti/PropAccess.h"

namespace qvx {

namespace {

// The published property of that name and, when wanted, of that kind group.
const plat::TPropInfo* FindProp(const plat::TObject* object, std::string_view name, bool (*fits)(plat::TTypeKind))
{
    if (!object || name.empty())
        return nullptr;
    const plat::TPropInfo* prop = object->ClassType().FindProperty(name);
    return prop && fits(prop->Kind()) ? prop : nullptr;
}

bool AnyKind(plat::TTypeKind)
{
    return true;
}

bool TextKind(plat::TTypeKind kind)
{
    return kind == plat::TTypeKind::String;
}

bool MethodKind(plat::TTypeKind kind)
{
    return kind == plat::TTypeKind::Method;
}

} // namespace

bool HasPropByName(const plat::TObject* component, std::string_view propName)
{
    return FindProp(component, propName, AnyKind) != nullptr;
}

std::string GetStrPropByName(const plat::TObject* component, std::string_view propName)
{
    const plat::TPropInfo* prop = FindProp(component, propName, TextKind);
    return prop ? plat::GetStrProp(*component, *prop) : std::string();
}

void SetStrPropByName(plat::TObject* component, std::string_view propName, const std::string& value)
{
    if (const plat::TPropInfo* prop = FindProp(component, propName, TextKind))
        plat::SetStrProp(*component, *prop, value);
}

int GetOrdPropByName(const plat::TObject* component, std::string_view propName)
{
    const plat::TPropInfo* prop = FindProp(component, propName, plat::IsOrdinalKind);
    return prop ? static_cast<int>(plat::GetOrdProp(*component, *prop)) : 0;
}

void SetOrdPropByName(plat::TObject* component, std::string_view propName, int value)
{
    if (const plat::TPropInfo* prop = FindProp(component, propName, plat::IsOrdinalKind))
        plat::SetOrdProp(*component, *prop, value);
}

plat::TMethod GetMethodPropByName(const plat::TObject* object, std::string_view propName)
{
    const plat::TPropInfo* prop = FindProp(object, propName, MethodKind);
    return prop ? plat::GetMethodProp(*object, *prop) : plat::TMethod{};
}

void SetMethodPropByName(plat::TObject* object, std::string_view propName, const plat::TMethod& handler)
{
    if (const plat::TPropInfo* prop = FindProp(object, propName, MethodKind))
        plat::SetMethodProp(*object, *prop, handler);
}

std::string GetComponentName(const plat::TComponent* component)
{
    return component ? component->Name() : std::string();
}

} // namespace qvx
