#pragma once

#include "platform/core/Variant.h"
#include "platform/rtti/Forward.h"
#include "platform/rtti/Object.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

// Property helpers of the language packages and the base form: published
// properties reached by a dotted path ("Font.Name") from an object.
namespace qvx {

// The text of an attribute node; "" for any other node.
std::string GetAttributeText(const pugi::xpath_node& node);

// The object held by the published class property `name` of `object`; none
// when there is no such property, it is of no TObject class or it is empty.
plat::TObject* GetClassProperty(const plat::TObject* object, std::string_view name);
// The same for a property already found in the object's class.
plat::TObject* GetClassProperty(const plat::TObject& object, const plat::TPropInfo& prop);

// Walks every part of `path` before the last "." through class properties,
// then assigns `value` to the last one with the platform's conversion to the
// property's type (identifiers of colours, cursors and character sets,
// enumeration and set names trimmed of blanks). Raises plat::EPropertyError
// for a missing property or one holding no object on the way, and whatever
// the conversion or the property's setter raise.
void SetPropertyByPath(plat::TObject& object, std::string_view path, const plat::Variant& value);

// SetPropertyByPath, answering false instead of raising.
bool TrySetPropertyByPath(plat::TObject& object, std::string_view path, const plat::Variant& value);

// "TDesignType": dtClient, dtServer; published by the converter and the
// language controller.
const plat::TTypeInfo& DesignTypeTypeInfo();

} // namespace qvx
