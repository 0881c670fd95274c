#pragma once

#include "platform/classes/Persistent.h"
#include "platform/rtti/Ordinal.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class TComponentStateItem : std::uint8_t {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csInline,
};
using TComponentState = TSet<TComponentStateItem>;
using enum TComponentStateItem;

enum class TOperation : std::uint8_t { opInsert, opRemove };
using enum TOperation;

// A component: owned by another component (which frees it), named uniquely
// among its owner's components, and told of the arrival and departure of
// components it cares about. Ownership is about lifetime and name lookup;
// the visual parent of a control is a separate relation.
//
// Destruction frees the owned components, last first. A derived class whose
// owned components still refer to its own parts (a windowed control and its
// children) calls DestroyComponents() in its own destructor.
class TComponent : public TPersistent {
    PLAT_CLASS(TComponent)
    using CreateArg = TComponent;

    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return m_owner; }
    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    // Raises EListError "List index out of bounds (N)".
    TComponent* Components(int index) const;
    // Position among the owner's components; -1 without owner.
    int ComponentIndex() const;
    void SetComponentIndex(int index);

    const std::string& Name() const { return m_name; }
    // Raises plat::Exception for a name that is no identifier ("'1x' is not
    // a valid component name") or that another component of the same owner
    // carries ("A component named X already exists").
    virtual void SetName(const std::string& name);
    // The owned component of that name, any case; none for an empty name.
    TComponent* FindComponent(std::string_view name) const;

    std::int64_t Tag() const { return m_tag; }
    void SetTag(std::int64_t tag) { m_tag = tag; }

    TComponentState ComponentState() const { return m_state; }
    bool HasState(TComponentStateItem item) const { return m_state.Contains(item); }
    // For the resource reader and designers.
    void SetState(TComponentStateItem item, bool on);
    void SetDesigning(bool designing);

    // Takes ownership of the component (removing it from its former owner)
    // and tells this component and its owned ones of its arrival.
    void InsertComponent(TComponent* component);
    // Gives up ownership and tells of the departure; the caller owns it then.
    void RemoveComponent(TComponent* component);
    // Frees every owned component, last first.
    void DestroyComponents();
    // Marks this component and its owned ones as being destroyed.
    void Destroying();

    // Asks to be told (Notification with opRemove) when component is freed,
    // whoever owns it. The request is dropped when either side is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Called once the resource reader has set every property of the whole
    // tree and resolved every reference; clears csLoading.
    virtual void Loaded();

    // The resource reader calls SetParentComponent with the component a
    // nested object is written in (a control sets its Parent from it); the
    // default keeps no parent.
    virtual void SetParentComponent(TComponent* parent);
    virtual TComponent* GetParentComponent() const { return nullptr; }

protected:
    // Told of insertions into and removals from the owner, and of the
    // freeing of components asked for. Overrides clear their references to
    // a removed component and call the inherited one, which passes the news
    // on to the owned components.
    virtual void Notification(TComponent* component, TOperation operation);
    virtual void ValidateRename(TComponent* component, const std::string& currentName,
                                const std::string& newName) const;

private:
    void Insert(TComponent* component);
    void Remove(TComponent* component);

    TComponent* m_owner = nullptr;
    std::vector<TComponent*> m_components;
    std::vector<TComponent*> m_freeNotifies;
    std::string m_name;
    std::int64_t m_tag = 0;
    TComponentState m_state;
};

// True for a Pascal identifier: a letter or '_' followed by letters, digits
// and '_'.
bool IsValidIdent(std::string_view name);

} // namespace plat

namespace plat {

// Registers TPersistent, TComponent, TCollection and TCollectionItem.
void RegisterComponentClasses();

} // namespace plat
