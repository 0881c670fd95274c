/*
 * Reaches published properties by name or dotted path for the language code. SetPropertyByPath
 * steps from object to object and assigns at the last one, and TrySetPropertyByPath turns its
 * exceptions into false. The attribute text and the TDesignType description are separate small
 * helpers.
 */
#include "language/LangCommon.h"

#include "platform/core/StrUtils.h"
#include "platform/rtti/PropAccess.h"
#include "platform/rtti/RttiError.h"
#include "platform/rtti/TypeInfo.h"

#include <exception>

namespace qvx {

std::string GetAttributeText(const pugi::xpath_node& node)
{
    return node.attribute() ? std::string(node.attribute().value()) : std::string();
}

plat::TObject* GetClassProperty(const plat::TObject* object, std::string_view name)
{
    if (!object)
        return nullptr;
    const plat::TPropInfo* prop = plat::GetPropInfo(*object, name);
    return prop ? GetClassProperty(*object, *prop) : nullptr;
}

plat::TObject* GetClassProperty(const plat::TObject& object, const plat::TPropInfo& prop)
{
    // A class property without an object getter also counts as holding none.
    if (prop.Kind() != plat::TTypeKind::Class || !prop.GetObj)
        return nullptr;
    return prop.GetObj(object);
}

void SetPropertyByPath(plat::TObject& object, std::string_view path, const plat::Variant& value)
{
    plat::TObject* target = &object;
    std::size_t dot;
    // For "Font.Name" one pass moves target to the Font object and leaves "Name" in path; a path
    // without a dot skips the loop.
    while ((dot = path.find('.')) != std::string_view::npos) {
        const std::string_view part = path.substr(0, dot);
        const plat::TPropInfo& prop = plat::FindPropInfo(*target, part);
        plat::TObject* next = plat::GetObjectProp(*target, prop);
        if (!next)
            throw plat::EPropertyError("Property '" + std::string(part) + "' holds no object");
        target = next;
        path.remove_prefix(dot + 1);
    }
    plat::SetPropValue(*target, path, value);
}

const plat::TTypeInfo& DesignTypeTypeInfo()
{
    // Built at the first call and kept, so the returned reference stays valid for later callers.
    static const plat::TTypeInfo type = plat::TTypeInfo::Enumeration("TDesignType", {"dtClient", "dtServer"});
    return type;
}

bool TrySetPropertyByPath(plat::TObject& object, std::string_view path, const plat::Variant& value)
{
    try {
        SetPropertyByPath(object, path, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace qvx
