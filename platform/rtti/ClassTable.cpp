#include "platform/rtti/ClassTable.h"

#include <memory>

namespace plat::detail {

namespace {

const TClassInfo& StoreClassInfo(std::unique_ptr<TClassInfo> info)
{
    // Class metadata lives until the process ends: objects destroyed during
    // exit still ask for their class.
    static auto* store = new std::vector<std::unique_ptr<TClassInfo>>;
    store->push_back(std::move(info));
    return *store->back();
}

} // namespace

TPropInfo& TClassTable::AddProperty(std::string_view name)
{
    TPropInfo& prop = m_properties.emplace_back();
    prop.Name = name;
    prop.Index = static_cast<int>(m_properties.size()) - 1;
    return prop;
}

TPropInfo& TClassTable::AddProperty(std::string_view name, const TTypeInfo& type)
{
    TPropInfo& prop = AddProperty(name);
    prop.SetType(type);
    return prop;
}

TPropInfo& TClassTable::AddEvent(std::string_view name, const char* typeName, const std::type_info& signature)
{
    auto type = std::make_shared<const TTypeInfo>(TTypeInfo::ForMethod(typeName, signature));
    TPropInfo& prop = AddProperty(name, *type);
    prop.OwnedType = std::move(type);
    return prop;
}

void TClassTable::AddMethod(std::string_view name, TMethod::CodePtr code, const std::type_info& signature)
{
    m_methods.push_back(TMethodInfo{std::string(name), code, &signature});
}

const TClassInfo& TClassTable::Build(std::string name, const TClassInfo* parent, const std::type_info& cppType,
                                     TClassInfo::Factory factory)
{
    // A property entry is large (its accessors), so the growth room of the
    // building is given back.
    m_properties.shrink_to_fit();
    m_methods.shrink_to_fit();
    return StoreClassInfo(std::make_unique<TClassInfo>(std::move(name), parent, cppType, factory,
                                                       std::move(m_properties), std::move(m_methods)));
}

} // namespace plat::detail
