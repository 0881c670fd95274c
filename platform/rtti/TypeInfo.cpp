/*
 * Builds the descriptions of property types that the rest of the RTTI layer reads, and converts
 * enumeration members between ordinal and name. The static factories start from the plain
 * constructor and fill in just the fields their kind uses, so the other fields stay empty or null.
 * The accessors at the end each hand out one shared description, built on the first call, so code
 * running during static initialization can use them too.
 */
#include "platform/rtti/TypeInfo.h"

#include "platform/core/StrUtils.h"

namespace plat {

bool IsOrdinalKind(TTypeKind kind)
{
    return kind == TTypeKind::Integer || kind == TTypeKind::Char || kind == TTypeKind::Enumeration
        || kind == TTypeKind::Set;
}

const char* TypeKindName(TTypeKind kind)
{
    switch (kind) {
    case TTypeKind::Integer: return "integer";
    case TTypeKind::Char: return "char";
    case TTypeKind::Enumeration: return "enumeration";
    case TTypeKind::Set: return "set";
    case TTypeKind::Float: return "float";
    case TTypeKind::String: return "string";
    case TTypeKind::Class: return "class";
    case TTypeKind::Method: return "method";
    }
    return "unknown";
}

TTypeInfo::TTypeInfo(TTypeKind kind, std::string name)
    : m_kind(kind)
    , m_name(std::move(name))
{
}

std::string TTypeInfo::EnumName(std::int64_t value) const
{
    // The sign is tested first, since a negative value cast to an index would become huge. With
    // two names, 0 and 1 pass while -1 and 2 give the empty text.
    if (value < 0 || value >= static_cast<std::int64_t>(m_enumNames.size()))
        return {};
    return m_enumNames[static_cast<std::size_t>(value)];
}

std::int64_t TTypeInfo::EnumValue(std::string_view name) const
{
    // The position is the ordinal, so for {"False", "True"} the text "true" gives 1. The first
    // match wins if two members share a name.
    for (std::size_t i = 0; i < m_enumNames.size(); ++i) {
        if (SameText(m_enumNames[i], name))
            return static_cast<std::int64_t>(i);
    }
    return -1;
}

TTypeInfo TTypeInfo::Enumeration(std::string name, std::initializer_list<const char*> names)
{
    TTypeInfo info(TTypeKind::Enumeration, std::move(name));
    for (const char* member : names)
        info.m_enumNames.emplace_back(member);
    return info;
}

TTypeInfo TTypeInfo::SetOf(std::string name, const TTypeInfo& elementType)
{
    TTypeInfo info(TTypeKind::Set, std::move(name));
    // Only the address is kept, so the element type must outlive the set type and must not be a
    // temporary.
    info.m_elementType = &elementType;
    return info;
}

TTypeInfo TTypeInfo::ForClass(std::string name, const TClassInfo* classInfo, const std::type_info& cppType)
{
    TTypeInfo info(TTypeKind::Class, std::move(name));
    info.m_classInfo = classInfo;
    info.m_cppType = &cppType;
    return info;
}

TTypeInfo TTypeInfo::ForMethod(std::string name, const std::type_info& signature)
{
    TTypeInfo info(TTypeKind::Method, std::move(name));
    // Shares the field that holds a class's C++ type; the kind tells which meaning applies.
    info.m_cppType = &signature;
    return info;
}

const TTypeInfo& IntegerTypeInfo()
{
    static const TTypeInfo info(TTypeKind::Integer, "Integer");
    return info;
}

const TTypeInfo& Int64TypeInfo()
{
    static const TTypeInfo info(TTypeKind::Integer, "Int64");
    return info;
}

const TTypeInfo& CardinalTypeInfo()
{
    static const TTypeInfo info(TTypeKind::Integer, "Cardinal");
    return info;
}

const TTypeInfo& BooleanTypeInfo()
{
    // The order matters: False must come first to have ordinal 0 and True ordinal 1.
    static const TTypeInfo info = TTypeInfo::Enumeration("Boolean", {"False", "True"});
    return info;
}

const TTypeInfo& StringTypeInfo()
{
    static const TTypeInfo info(TTypeKind::String, "string");
    return info;
}

const TTypeInfo& CharTypeInfo()
{
    static const TTypeInfo info(TTypeKind::Char, "Char");
    return info;
}

const TTypeInfo& DoubleTypeInfo()
{
    static const TTypeInfo info(TTypeKind::Float, "Double");
    return info;
}

} // namespace plat
