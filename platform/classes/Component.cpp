/*
 * Implements the ownership tree of components and the news that travels through it. An owner holds
 * its components in a list, checks that their names do not clash, and deletes them when it is
 * destroyed. Inserting or removing one calls Notification, which passes the news down to the owned
 * components. Components without an owner in common can link themselves through FreeNotification,
 * which is kept in both lists so that whichever ends first tells the other.
 */
#include "platform/classes/Component.h"

#include "platform/classes/Collection.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"

#include <algorithm>
#include <array>

namespace plat {

const TClassInfo& TComponent::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TComponent, TPersistent>("TComponent")
        .String("Name", &TComponent::Name, &TComponent::SetName).Stored(false)
        .Ordinal("Tag", &TComponent::Tag, &TComponent::SetTag, Int64TypeInfo(), 0)
        .Build();
    return info;
}

namespace {

// What each byte may be in an identifier: a letter or "_" anywhere, a
// digit after the first. One look-up a byte: a language package asks this
// of every component's name, and this code is compiled for size, where two
// tests a byte stayed calls.
constexpr unsigned char kIdentStart = 1;
constexpr unsigned char kIdentPart = 2;
// Filled at compile time. A letter gets both bits (3), a digit only kIdentPart (2), anything else
// 0, so "Panel1" passes and "1Panel" fails on its first byte.
constexpr std::array<unsigned char, 256> kIdentBytes = [] {
    std::array<unsigned char, 256> bytes{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        bytes[c] = static_cast<unsigned char>(letter ? kIdentStart | kIdentPart : digit ? kIdentPart : 0);
    }
    return bytes;
}();

unsigned char IdentClass(char c)
{
    // Where char is signed, bytes from 128 up would be negative indexes without the cast.
    return kIdentBytes[static_cast<unsigned char>(c)];
}

} // namespace

bool IsValidIdent(std::string_view name)
{
    if (name.empty() || !(IdentClass(name[0]) & kIdentStart))
        return false;
    for (const char c : name)
        if (!(IdentClass(c) & kIdentPart))
            return false;
    return true;
}

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Marks the whole subtree before anything is told or deleted, so those notified can already
    // see csDestroying.
    Destroying();
    // Those who asked to hear of our end may ask again while hearing it.
    while (!m_freeNotifies.empty()) {
        TComponent* other = m_freeNotifies.back();
        // Both sides drop the link before the call, so the other one holds no pointer to this
        // component afterwards unless it asks again.
        m_freeNotifies.pop_back();
        auto& theirs = other->m_freeNotifies;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    // Applies when an owned component is deleted directly; DestroyComponents has already cleared
    // m_owner for those it deletes.
    if (m_owner)
        m_owner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return m_components[static_cast<std::size_t>(index)];
}

int TComponent::ComponentIndex() const
{
    if (!m_owner)
        return -1;
    auto& list = m_owner->m_components;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int index)
{
    if (!m_owner)
        return;
    auto& list = m_owner->m_components;
    int count = static_cast<int>(list.size());
    // The upper limit is count - 1 because the list is one shorter when the insertion happens.
    index = std::clamp(index, 0, count - 1);
    list.erase(list.begin() + ComponentIndex());
    list.insert(list.begin() + index, this);
}

void TComponent::SetName(const std::string& name)
{
    if (m_name == name)
        return;
    if (!name.empty() && !IsValidIdent(name))
        throw Exception("'" + name + "' is not a valid component name");
    // The name has to be free among the owner's components; without an owner, it is checked
    // against the components this one owns.
    if (m_owner)
        m_owner->ValidateRename(this, m_name, name);
    else
        ValidateRename(nullptr, m_name, name);
    m_name = name;
}

void TComponent::ValidateRename(TComponent* component, const std::string& currentName,
                                const std::string& newName) const
{
    // An empty name may occur any number of times, and a new name that SameText takes for the
    // current one needs no search.
    if (newName.empty() || SameText(currentName, newName))
        return;
    TComponent* other = FindComponent(newName);
    if (other && other != component)
        throw Exception("A component named " + newName + " already exists");
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    for (TComponent* component : m_components) {
        if (SameText(component->m_name, name))
            return component;
    }
    return nullptr;
}

void TComponent::SetState(TComponentStateItem item, bool on)
{
    if (on)
        m_state.Include(item);
    else
        m_state.Exclude(item);
}

void TComponent::SetDesigning(bool designing)
{
    SetState(csDesigning, designing);
    for (TComponent* component : m_components)
        component->SetDesigning(designing);
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component || component->m_owner == this)
        return;
    // Checked before anything changes: if the name is taken, the exception leaves the component
    // with its previous owner. The empty current name makes sure a named component is looked up.
    ValidateRename(component, std::string(), component->m_name);
    if (component->m_owner)
        component->m_owner->RemoveComponent(component);
    // Listed before the news goes out, so the new component hears of its own insertion too.
    Insert(component);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->m_owner != this)
        return;
    // Sent while the component is still listed and owned, so it and its siblings all hear of the
    // removal.
    Notification(component, opRemove);
    Remove(component);
}

void TComponent::Insert(TComponent* component)
{
    m_components.push_back(component);
    component->m_owner = this;
}

void TComponent::Remove(TComponent* component)
{
    m_components.erase(std::remove(m_components.begin(), m_components.end(), component), m_components.end());
    component->m_owner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!m_components.empty()) {
        TComponent* last = m_components.back();
        // Taking it out first clears its m_owner, so its destructor does not announce the removal
        // to this owner a second time.
        RemoveComponent(last);
        delete last;
    }
}

void TComponent::Destroying()
{
    // Stops a second walk when a child, marked earlier through its owner, reaches its own
    // destructor.
    if (HasState(csDestroying))
        return;
    m_state.Include(csDestroying);
    for (TComponent* component : m_components)
        component->Destroying();
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    auto addTo = [](std::vector<TComponent*>& list, TComponent* c) {
        if (std::find(list.begin(), list.end(), c) == list.end())
            list.push_back(c);
    };
    // Entered on both sides, once each, so that either destructor can find the other component.
    addTo(m_freeNotifies, component);
    addTo(component->m_freeNotifies, this);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    m_freeNotifies.erase(std::remove(m_freeNotifies.begin(), m_freeNotifies.end(), component), m_freeNotifies.end());
    auto& theirs = component->m_freeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::Loaded()
{
    m_state.Exclude(csLoading);
}

void TComponent::SetParentComponent(TComponent*)
{
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    // The component is going away from here, so the mutual link is dropped before the owned
    // components are told.
    if (operation == opRemove && component)
        RemoveFreeNotification(component);
    // Copy: a component may free or insert others while it hears the news.
    std::vector<TComponent*> owned = m_components;
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        // Only the pointer is compared, so an entry of the copy that was deleted meanwhile is
        // skipped without being touched. The search runs over the live list, not the copy.
        if (std::find(m_components.begin(), m_components.end(), *it) != m_components.end())
            (*it)->Notification(component, operation);
    }
}

void RegisterComponentClasses()
{
    RegisterClasses({&TPersistent::StaticClass(), &TComponent::StaticClass(), &TCollection::StaticClass(),
                     &TCollectionItem::StaticClass()});
}

} // namespace plat
