#pragma once

#include "platform/classes/Persistent.h"

#include <string>
#include <vector>

namespace plat {

class TCollection;

// One item of a collection (a status panel, a list column ...). Its
// published properties are read from resources like a component's.
class TCollectionItem : public TPersistent {
    PLAT_CLASS(TCollectionItem)
    using CreateArg = TCollection;

    // Adds itself to the collection, which then owns it.
    explicit TCollectionItem(TCollection* collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return m_collection; }
    // Moves the item into another collection (none: the caller owns it).
    void SetCollection(TCollection* collection);
    int Index() const;
    void SetIndex(int index);
    // Unique within the collection, never reused.
    int ID() const { return m_id; }
    virtual std::string DisplayName() const;
    TPersistent* GetOwner() const override;

protected:
    // Tells the collection that this item changed (all: every item did).
    void Changed(bool all);

private:
    friend class TCollection;
    TCollection* m_collection = nullptr;
    int m_id = 0;
};

// An owned, ordered list of items of one item class.
class TCollection : public TPersistent {
    PLAT_CLASS(TCollection)

    TCollection(TPersistent* owner, const TClassInfo& itemClass);
    ~TCollection() override;

    const TClassInfo& ItemClass() const { return *m_itemClass; }
    int Count() const { return static_cast<int>(m_items.size()); }
    // Raises EListError "List index out of bounds (N)".
    TCollectionItem* Items(int index) const;
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    TCollectionItem* FindItemID(int id) const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return m_updateCount; }

    // Items are copied through their own Assign.
    void Assign(const TPersistent& source) override;
    TPersistent* GetOwner() const override { return m_owner; }

protected:
    // Called after a change outside BeginUpdate/EndUpdate: item is the
    // changed item, or none when the whole collection changed.
    virtual void Update(TCollectionItem* item);

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);
    void Changed();

    TPersistent* m_owner;
    const TClassInfo* m_itemClass;
    std::vector<TCollectionItem*> m_items;
    int m_nextId = 0;
    int m_updateCount = 0;
};

} // namespace plat
