#include "language/AttributeSetters.h"

#include "language/LangCommon.h"
#include "platform/core/StrUtils.h"
#include "platform/rtti/PropAccess.h"

#include <cstring>
#include <exception>
#include <functional>

namespace qvx {

std::size_t TAttributeSetters::THash::operator()(const TKeyView& key) const
{
    return std::hash<std::string_view>()(key.Name) ^ std::hash<const void*>()(key.Class);
}

inline TAttributeSetters::TSetter& TAttributeSetters::SetterFor(const plat::TClassInfo& type,
                                                                plat::TComponent& component, const char* name)
{
    TSetter* guess = m_previous ? m_previous->Next : nullptr;
    if (!guess || guess->Key->Class != &type || std::strcmp(guess->Key->Name.c_str(), name) != 0) {
        guess = &Lookup(type, component, name);
        if (m_previous)
            m_previous->Next = guess;
    }
    m_previous = guess;
    return *guess;
}

TAttributeSetters::TSetter& TAttributeSetters::Lookup(const plat::TClassInfo& type, plat::TComponent& component,
                                                      std::string_view name)
{
    auto found = m_setters.find(TKeyView{&type, name});
    if (found != m_setters.end())
        return found->second;
    found = m_setters.emplace(TKey{&type, std::string(name)}, TSetter()).first;
    found->second.Key = &found->first;
    Split(found->second, found->first.Name);
    if (found->second.Plain)
        Resolve(found->second, component);
    return found->second;
}

// The parts trimmed, as the reader's walk takes them.
void TAttributeSetters::Split(TSetter& setter, std::string_view name)
{
    if (name.find('_') != std::string_view::npos)
        return;
    for (std::size_t dot;; name.remove_prefix(dot + 1)) {
        if (setter.Count == kMaxParts)
            return;
        dot = name.find('.');
        setter.Parts[setter.Count++] = plat::TrimView(name.substr(0, dot));
        if (dot == std::string_view::npos)
            break;
    }
    setter.Plain = true;
}

// Follows the path through the objects the root holds now; the parts past
// a missing property or an empty object stay unresolved.
void TAttributeSetters::Resolve(TSetter& setter, plat::TObject& root)
{
    setter.Steps.fill(TStep());
    plat::TObject* object = &root;
    for (std::size_t i = 0; i < setter.Count && object; ++i) {
        const plat::TClassInfo& owner = object->ClassType();
        setter.Steps[i] = {&owner, owner.FindProperty(setter.Parts[i])};
        if (i + 1 < setter.Count)
            object = setter.Steps[i].Prop ? GetClassProperty(*object, *setter.Steps[i].Prop) : nullptr;
    }
}

inline TAttributeSetters::TOutcome TAttributeSetters::Apply(TSetter& setter, plat::TObject& root, const char* text)
{
    plat::TObject* object = &root;
    const std::size_t last = setter.Count - 1;
    for (std::size_t i = 0;; ++i) {
        const TStep& step = setter.Steps[i];
        // The root is of the class the setter was looked up for.
        if (i > 0 && step.Owner != &object->ClassType())
            return TOutcome::Stale;
        if (!step.Prop)
            return TOutcome::Done;
        if (i == last)
            break;
        object = GetClassProperty(*object, *step.Prop);
        if (!object)
            return TOutcome::Done;
    }
    try {
        Assign(setter, *object, *setter.Steps[last].Prop, text);
    } catch (const std::exception&) {
        // A package may carry a value the property does not take.
    }
    return TOutcome::Done;
}

// As SetPropText, with the number of an Integer property's text kept for
// the next component; a text that does not convert is never kept.
inline void TAttributeSetters::Assign(TSetter& setter, plat::TObject& object, const plat::TPropInfo& prop,
                                      const char* text)
{
    // Captions, hints and font names, most of a package, go straight to
    // the setter: through SetPropText each also took a length and a switch.
    if (prop.Kind() == plat::TTypeKind::String) {
        prop.SetStr(object, std::string(text));
        return;
    }
    if (prop.Kind() != plat::TTypeKind::Integer) {
        plat::SetPropText(object, prop, text);
        return;
    }
    if (setter.LastProp != &prop || std::strcmp(setter.LastText.c_str(), text) != 0) {
        setter.LastProp = nullptr;
        setter.LastNumber = plat::IntegerOfText(prop, text);
        setter.LastText = text;
        setter.LastProp = &prop;
    }
    prop.SetOrd(object, setter.LastNumber);
}

bool TAttributeSetters::Set(const plat::TClassInfo& type, plat::TComponent& component, const char* name,
                            const char* text)
{
    TSetter& setter = SetterFor(type, component, name);
    if (!setter.Plain)
        return false;
    if (Apply(setter, component, text) == TOutcome::Stale) {
        // An object on the way is of another class than when the path was
        // resolved: resolve it again for this one.
        Resolve(setter, component);
        Apply(setter, component, text);
    }
    return true;
}

} // namespace qvx
