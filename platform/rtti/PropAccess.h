#pragma once

#include "platform/core/Variant.h"
#include "platform/rtti/ClassInfo.h"
#include "platform/rtti/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

namespace plat {

// Typed access to published properties. A property of the wrong kind, an
// unknown name (in the by-name forms) or a read-only property raise
// EPropertyError; errors of the property's own setter propagate unchanged.

const TPropInfo* GetPropInfo(const TObject& instance, std::string_view name);
// Raises EPropertyError "Unknown property: 'NAME'".
const TPropInfo& FindPropInfo(const TObject& instance, std::string_view name);
bool IsPublishedProp(const TObject& instance, std::string_view name);
// True when the declared type of the property carries that name (any case).
bool PropIsType(const TObject& instance, std::string_view name, std::string_view typeName);

// Integer, Char, Enumeration and Set properties.
std::int64_t GetOrdProp(const TObject& instance, const TPropInfo& prop);
void SetOrdProp(TObject& instance, const TPropInfo& prop, std::int64_t value);

std::string GetStrProp(const TObject& instance, const TPropInfo& prop);
void SetStrProp(TObject& instance, const TPropInfo& prop, const std::string& value);

// Float properties; integers read and write too.
double GetFloatProp(const TObject& instance, const TPropInfo& prop);
void SetFloatProp(TObject& instance, const TPropInfo& prop, double value);

// Enumeration member names ("alClient", "True"); an unknown name raises.
std::string GetEnumProp(const TObject& instance, const TPropInfo& prop);
void SetEnumProp(TObject& instance, const TPropInfo& prop, std::string_view name);

// Set properties as text: "[fsBold,fsItalic]" (brackets optional on input).
std::string GetSetProp(const TObject& instance, const TPropInfo& prop, bool brackets = true);
void SetSetProp(TObject& instance, const TPropInfo& prop, std::string_view text);
std::string SetToString(const TTypeInfo& setType, std::int64_t value, bool brackets = true);
std::int64_t StringToSet(const TTypeInfo& setType, std::string_view text);

// Class properties whose declared type derives from TObject.
TObject* GetObjectProp(const TObject& instance, const TPropInfo& prop);
void SetObjectProp(TObject& instance, const TPropInfo& prop, TObject* value);
// Class properties of any declared type: the object as a pointer to that type.
void* GetPointerProp(const TObject& instance, const TPropInfo& prop);
// The held object as a T*, or none when the property is no class property
// or its declared class is not T (nor, for TObject classes, a T).
template <class T>
T* GetClassProp(const TObject& instance, const TPropInfo& prop)
{
    if (prop.Kind() != TTypeKind::Class)
        return nullptr;
    if constexpr (std::is_base_of_v<TObject, T>) {
        if (prop.GetObj)
            return dynamic_cast<T*>(prop.GetObj(instance));
        return nullptr;
    } else {
        if (*prop.PropType().CppType() != typeid(T))
            return nullptr;
        return static_cast<T*>(prop.GetPtr(instance));
    }
}

TMethod GetMethodProp(const TObject& instance, const TPropInfo& prop);
// Raises EPropertyError when the handler's signature is known and differs
// from the event's.
void SetMethodProp(TObject& instance, const TPropInfo& prop, const TMethod& value);

// The handler running the published method `name` of object; empty when the
// class publishes no such method.
TMethod FindPublishedMethod(TObject& object, std::string_view name);
// The published name of the handler's method, or the empty text.
std::string MethodName(const TMethod& method);
namespace detail {
[[noreturn]] void RaiseBadMethod(const TObject& object, std::string_view name, bool found);
}

// Calls a published method by name. Raises EPropertyError for an unknown
// method or one whose parameters differ.
template <class... Args>
void CallPublishedMethod(TObject& object, std::string_view name, Args... args)
{
    using Thunk = void (*)(void*, Args...);
    const TMethodInfo* info = object.ClassType().FindMethod(name);
    if (!info || *info->Signature != typeid(Thunk))
        detail::RaiseBadMethod(object, name, info != nullptr);
    reinterpret_cast<Thunk>(info->Code)(static_cast<void*>(&object), std::forward<Args>(args)...);
}

// Generic conversion through Variant: enumerations and sets take and give
// names, integer types with identifiers (TColor...) take their identifiers
// or numbers; class and event properties raise.
Variant GetPropValue(const TObject& instance, const TPropInfo& prop);
void SetPropValue(TObject& instance, const TPropInfo& prop, const Variant& value);
// What SetPropValue does with a text value, without a Variant around the
// text: a language package sets thousands of properties from attribute texts.
void SetPropText(TObject& instance, const TPropInfo& prop, std::string_view text);
// The number SetPropText gives an Integer property for a text: an identifier
// of its type (TColor, TFontCharset ...) or a number; raises as a text
// Variant's AsInteger does for anything else.
std::int64_t IntegerOfText(const TPropInfo& prop, std::string_view text);

// True when the property holds its declared default (ordinal properties) or
// its empty value (text: "", float: 0, class: none, event: no handler).
bool IsDefaultPropValue(const TObject& instance, const TPropInfo& prop);
bool IsStoredProp(const TObject& instance, const TPropInfo& prop);

// By-name forms of the above; unknown names raise EPropertyError.
std::int64_t GetOrdProp(const TObject& instance, std::string_view name);
void SetOrdProp(TObject& instance, std::string_view name, std::int64_t value);
std::string GetStrProp(const TObject& instance, std::string_view name);
void SetStrProp(TObject& instance, std::string_view name, const std::string& value);
double GetFloatProp(const TObject& instance, std::string_view name);
void SetFloatProp(TObject& instance, std::string_view name, double value);
std::string GetEnumProp(const TObject& instance, std::string_view name);
void SetEnumProp(TObject& instance, std::string_view name, std::string_view value);
TObject* GetObjectProp(const TObject& instance, std::string_view name);
void SetObjectProp(TObject& instance, std::string_view name, TObject* value);
TMethod GetMethodProp(const TObject& instance, std::string_view name);
void SetMethodProp(TObject& instance, std::string_view name, const TMethod& value);
Variant GetPropValue(const TObject& instance, std::string_view name);
void SetPropValue(TObject& instance, std::string_view name, const Variant& value);

} // namespace plat
