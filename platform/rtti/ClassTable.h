#pragma once

#include "platform/rtti/ClassInfo.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace plat::detail {

// What building a class's table does whatever the class, out of line: every
// table is built at start, and the builder's code is instantiated once per
// class and property.
class TClassTable {
public:
    TPropInfo& AddProperty(std::string_view name);
    TPropInfo& AddProperty(std::string_view name, const TTypeInfo& type);
    // The event's type is the property's own.
    TPropInfo& AddEvent(std::string_view name, const char* typeName, const std::type_info& signature);
    void AddMethod(std::string_view name, TMethod::CodePtr code, const std::type_info& signature);
    TPropInfo& LastProperty() { return m_properties.back(); }

    // The class's metadata, kept for the process's life.
    const TClassInfo& Build(std::string name, const TClassInfo* parent, const std::type_info& cppType,
                            TClassInfo::Factory factory);

private:
    std::vector<TPropInfo> m_properties;
    std::vector<TMethodInfo> m_methods;
};

} // namespace plat::detail
