/*
 * Answers questions about a class at run time: its ancestors, its properties and methods by name,
 * and how to create an instance. A class holds only its own entries and a pointer to its parent,
 * so lookups walk from the class upwards and the nearest declaration wins. TClassBuilder fills the
 * tables and hands them over once. Property names go through an index built on first use, while
 * methods are searched linearly.
 */
#include "platform/rtti/ClassInfo.h"

#include "platform/core/StrUtils.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/RttiError.h"

#include <algorithm>
#include <memory>

namespace plat {

namespace {

// The first entry, from the class up through its ancestors, that matches.
template <class Entry, class Match>
const Entry* FindInChain(const TClassInfo* start, const std::vector<Entry>& (TClassInfo::*entries)() const,
                         Match match)
{
    for (const TClassInfo* c = start; c; c = c->ClassParent()) {
        for (const Entry& entry : (c->*entries)()) {
            if (match(entry))
                return &entry;
        }
    }
    return nullptr;
}

} // namespace

const TPropAccess TPropInfo::kNoAccess;

void TPropInfo::RaiseNoAccessor() const
{
    throw EPropertyError("Property " + Name + " of type " + TypeName() + " has no accessor of that kind");
}

const TTypeInfo& TPropInfo::PropType() const
{
    // A class type is resolved at the first question, not at registration. Two classes with
    // properties of each other's type would otherwise enter each other's StaticClass while its
    // static is still being initialised. One of the two setters below must have run before this.
    if (!m_type)
        m_type = &m_resolver();
    return *m_type;
}

void TPropInfo::SetType(const TTypeInfo& type)
{
    m_type = &type;
    m_kind = type.Kind();
}

void TPropInfo::SetClassType(TTypeResolver resolver)
{
    m_resolver = resolver;
    // The kind is known without calling the resolver, so it can be set at once.
    m_kind = TTypeKind::Class;
}

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent, const std::type_info& cppType, Factory factory,
                       std::vector<TPropInfo> properties, std::vector<TMethodInfo> methods)
    : m_name(std::move(name))
    , m_parent(parent)
    , m_cppType(&cppType)
    , m_factory(factory)
    , m_properties(std::move(properties))
    , m_methods(std::move(methods))
    , m_typeInfo(TTypeInfo::ForClass(m_name, this, cppType))
{
    // Done after the move into m_properties, when the entries have reached their final place. They
    // point back to this object, so it has to stay at its address.
    for (TPropInfo& prop : m_properties)
        prop.DeclaringClass = this;
}

// Most classes a process registers are never asked for a property by name:
// their index is made at the first question.
const TNameIndex<TPropInfo>& TClassInfo::PropertyIndex() const
{
    // Concurrent first callers wait until one of them has filled the index. Own properties are
    // added before inherited ones, the same order FindInChain uses.
    std::call_once(m_indexed, [this] {
        for (const TClassInfo* c = this; c; c = c->m_parent)
            for (const TPropInfo& prop : c->m_properties)
                m_propertyIndex.Add(prop);
    });
    return m_propertyIndex;
}

bool TClassInfo::InheritsFrom(const TClassInfo& ancestor) const
{
    // Compares addresses, which relies on one TClassInfo per class; a class counts as inheriting
    // from itself.
    for (const TClassInfo* c = this; c; c = c->m_parent) {
        if (c == &ancestor)
            return true;
    }
    return false;
}

std::vector<const TClassInfo*> TClassInfo::Chain() const
{
    std::vector<const TClassInfo*> chain;
    for (const TClassInfo* c = this; c; c = c->m_parent)
        chain.push_back(c);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    if (const TPropInfo* found = PropertyIndex().Find(name))
        return found;
    // A miss in the index is final only for names it covers; other names get the linear search
    // below.
    if (TNameIndex<TPropInfo>::Covers(name))
        return nullptr;
    return FindInChain(this, &TClassInfo::OwnProperties,
                       [&](const TPropInfo& prop) { return SameText(prop.Name, name); });
}

std::vector<const TPropInfo*> TClassInfo::Properties() const
{
    std::vector<const TPropInfo*> list;
    for (const TClassInfo* c : Chain()) {
        for (const TPropInfo& prop : c->m_properties) {
            // A redeclared property takes the place of the ancestor's entry. If the parent has A
            // and B and the class declares A and C, the list is the class's A, the parent's B,
            // then C.
            auto hidden = std::find_if(list.begin(), list.end(),
                                       [&](const TPropInfo* p) { return SameText(p->Name, prop.Name); });
            if (hidden != list.end())
                *hidden = &prop;
            else
                list.push_back(&prop);
        }
    }
    return list;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    return FindInChain(this, &TClassInfo::OwnMethods,
                       [&](const TMethodInfo& method) { return SameText(method.Name, name); });
}

const TMethodInfo* TClassInfo::FindMethodByCode(TMethod::CodePtr code) const
{
    if (!code)
        return nullptr;
    // Finds the name behind a bound method by its code pointer; if several entries share the code,
    // the one nearest to this class is returned.
    return FindInChain(this, &TClassInfo::OwnMethods, [&](const TMethodInfo& method) { return method.Code == code; });
}

TObject* TClassInfo::Create(TObject* context) const
{
    // FactoryOf leaves the factory null for an abstract class and for one it finds no fitting
    // constructor for.
    if (!m_factory)
        throw EClassNotFound("Cannot create an instance of abstract class " + m_name);
    return m_factory(context);
}

namespace detail {

void RaiseReadOnly(const std::string& className, const std::string& propName)
{
    throw EPropertyError("Property " + className + "." + propName + " is read-only");
}

void RaiseWrongClass(const std::string& propName, const TObject* value, const std::string& typeName)
{
    // Needs a non-null value, since it asks the object for its class name; the setter made by
    // Object calls it only for one.
    throw EPropertyError("Cannot assign a " + value->ClassName() + " to property " + propName + " of type "
                         + typeName);
}

} // namespace detail

} // namespace plat
