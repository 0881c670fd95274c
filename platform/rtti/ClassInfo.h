#pragma once

#include "platform/rtti/Method.h"
#include "platform/rtti/PropInfo.h"
#include "platform/rtti/NameIndex.h"
#include "platform/rtti/TypeInfo.h"

#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace plat {

// A published method: callable by name and bindable to an event property
// of the same signature.
struct TMethodInfo {
    std::string Name;
    TMethod::CodePtr Code = nullptr;
    const std::type_info* Signature = nullptr;
};

// The metadata of one class: name, parent, factory, its own table of
// published properties and methods. Lookups walk the parent chain and compare
// names without regard to case; a derived class's entry hides its parent's.
// Properties are found through an index of the whole chain, made at the
// first search by name (the tables never change afterwards).
class TClassInfo {
public:
    // Creates an instance; context is the owner (components) or the
    // collection (collection items) or none.
    using Factory = TObject* (*)(TObject* context);

    TClassInfo(std::string name, const TClassInfo* parent, const std::type_info& cppType, Factory factory,
               std::vector<TPropInfo> properties, std::vector<TMethodInfo> methods);
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const std::string& ClassName() const { return m_name; }
    const TClassInfo* ClassParent() const { return m_parent; }
    const std::type_info& CppType() const { return *m_cppType; }
    // Class-kind type information naming this class.
    const TTypeInfo& TypeInfo() const { return m_typeInfo; }
    bool InheritsFrom(const TClassInfo& ancestor) const;
    // The chain from the root down to this class.
    std::vector<const TClassInfo*> Chain() const;

    const std::vector<TPropInfo>& OwnProperties() const { return m_properties; }
    const TPropInfo* FindProperty(std::string_view name) const;
    // Every published property, the root class's first, hidden ones left out.
    std::vector<const TPropInfo*> Properties() const;

    const std::vector<TMethodInfo>& OwnMethods() const { return m_methods; }
    const TMethodInfo* FindMethod(std::string_view name) const;
    // The published method whose code this is, or none.
    const TMethodInfo* FindMethodByCode(TMethod::CodePtr code) const;

    bool CanCreate() const { return m_factory != nullptr; }
    // Raises EClassNotFound when the class has no factory (abstract classes).
    TObject* Create(TObject* context = nullptr) const;

private:
    const TNameIndex<TPropInfo>& PropertyIndex() const;

    std::string m_name;
    const TClassInfo* m_parent;
    const std::type_info* m_cppType;
    Factory m_factory;
    std::vector<TPropInfo> m_properties;
    mutable std::once_flag m_indexed;
    mutable TNameIndex<TPropInfo> m_propertyIndex;
    std::vector<TMethodInfo> m_methods;
    TTypeInfo m_typeInfo;
};

} // namespace plat
