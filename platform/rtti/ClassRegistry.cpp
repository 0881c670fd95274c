/*
 * Maps upper-cased class names to class metadata, so lookups ignore case and creation by name ends
 * in the found class's factory. Registering, removing and finding all fold the name the same way
 * and share one map. The map holds bare pointers, so a class's metadata must outlive its entry.
 */
#include "platform/rtti/ClassRegistry.h"

#include "platform/core/StrUtils.h"
#include "platform/rtti/Object.h"
#include "platform/rtti/RttiError.h"

#include <map>
#include <string>

namespace plat {

namespace {

using Registry = std::map<std::string, const TClassInfo*>;

Registry& Classes()
{
    // Made at the first call, so a registration during static initialisation already finds a map.
    static Registry classes;
    return classes;
}

} // namespace

void RegisterClass(const TClassInfo& info)
{
    // An existing entry stays untouched by emplace; its address then tells a repeated registration
    // from a clash of names.
    auto [it, inserted] = Classes().emplace(UpperCase(info.ClassName()), &info);
    if (!inserted && it->second != &info)
        throw Exception("A class named " + info.ClassName() + " has already been registered");
}

void RegisterClasses(std::initializer_list<const TClassInfo*> classes)
{
    for (const TClassInfo* info : classes)
        RegisterClass(*info);
}

void RegisterClassList(TClassList classes)
{
    for (const TClassInfo* info : classes)
        RegisterClass(*info);
}

void UnRegisterClassList(TClassList classes)
{
    for (const TClassInfo* info : classes)
        UnRegisterClass(*info);
}

void UnRegisterClass(const TClassInfo& info)
{
    auto found = Classes().find(UpperCase(info.ClassName()));
    // Another class holding the same name keeps its entry.
    if (found != Classes().end() && found->second == &info)
        Classes().erase(found);
}

const TClassInfo* GetClass(std::string_view name)
{
    auto found = Classes().find(UpperCase(name));
    return found == Classes().end() ? nullptr : found->second;
}

const TClassInfo& FindClass(std::string_view name)
{
    const TClassInfo* info = GetClass(name);
    if (!info)
        throw EClassNotFound("Class " + std::string(name) + " not found");
    return *info;
}

TObject* CreateObjectByName(std::string_view name, TObject* context)
{
    return FindClass(name).Create(context);
}

void RegisterRttiClasses()
{
    RegisterClass(TObject::StaticClass());
}

} // namespace plat
