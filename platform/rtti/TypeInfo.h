#pragma once

#include "platform/rtti/Forward.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace plat {

enum class TTypeKind : std::uint8_t {
    Integer, // integers and integer types with identifiers: TColor, TCursor, TFontCharset
    Char,
    Enumeration, // Boolean too
    Set,
    Float,
    String,
    Class,
    Method, // event handler
};

// Integer, Char, Enumeration and Set values travel as 64-bit ordinals.
bool IsOrdinalKind(TTypeKind kind);
const char* TypeKindName(TTypeKind kind);

// Describes one type a published property can have. Enumerations name their
// members from ordinal 0 up; a set's ordinal holds bit n for member n of its
// element type.
class TTypeInfo {
public:
    TTypeInfo(TTypeKind kind, std::string name);

    TTypeKind Kind() const { return m_kind; }
    const std::string& Name() const { return m_name; }

    // Enumeration: member names; the empty text when out of range.
    const std::vector<std::string>& EnumNames() const { return m_enumNames; }
    std::string EnumName(std::int64_t value) const;
    // Case-insensitive; -1 when no member has that name.
    std::int64_t EnumValue(std::string_view name) const;

    // Set: the enumeration of its members.
    const TTypeInfo* ElementType() const { return m_elementType; }

    // Class: the metadata of the declared class when it derives from TObject;
    // otherwise none and only CppType() identifies the class.
    const TClassInfo* ClassInfo() const { return m_classInfo; }
    const std::type_info* CppType() const { return m_cppType; }

    // Method: the handler signature (see MethodSignature).
    const std::type_info* Signature() const { return m_cppType; }

    static TTypeInfo Enumeration(std::string name, std::initializer_list<const char*> names);
    static TTypeInfo SetOf(std::string name, const TTypeInfo& elementType);
    static TTypeInfo ForClass(std::string name, const TClassInfo* classInfo, const std::type_info& cppType);
    static TTypeInfo ForMethod(std::string name, const std::type_info& signature);

private:
    TTypeKind m_kind;
    std::string m_name;
    std::vector<std::string> m_enumNames;
    const TTypeInfo* m_elementType = nullptr;
    const TClassInfo* m_classInfo = nullptr;
    const std::type_info* m_cppType = nullptr;
};

const TTypeInfo& IntegerTypeInfo(); // "Integer"
const TTypeInfo& Int64TypeInfo(); // "Int64"
const TTypeInfo& CardinalTypeInfo(); // "Cardinal"
const TTypeInfo& BooleanTypeInfo(); // "Boolean": False, True
const TTypeInfo& StringTypeInfo(); // "string"
const TTypeInfo& CharTypeInfo(); // "Char"
const TTypeInfo& DoubleTypeInfo(); // "Double"

} // namespace plat
