/*
 * Keeps an ordered list of owned items and reports changes through Update. An item's constructor
 * and destructor both call SetCollection, which uses InsertItem and RemoveItem, so creating an
 * item adds it and deleting it takes it out. BeginUpdate and EndUpdate nest by counting, and
 * Update is held back until the count returns to 0.
 */
#include "platform/classes/Collection.h"

#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/rtti/ClassBuilder.h"

#include <algorithm>

namespace plat {

const TClassInfo& TCollectionItem::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TCollectionItem, TPersistent>("TCollectionItem").Build();
    return info;
}

const TClassInfo& TCollection::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TCollection, TPersistent>("TCollection").Build();
    return info;
}

TCollectionItem::TCollectionItem(TCollection* collection)
{
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem()
{
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* collection)
{
    if (m_collection == collection)
        return;
    // The old collection lets go first: RemoveItem clears m_collection, which InsertItem then
    // sets, along with a new ID.
    if (m_collection)
        m_collection->RemoveItem(this);
    if (collection)
        collection->InsertItem(this);
}

int TCollectionItem::Index() const
{
    if (!m_collection)
        return -1;
    auto& items = m_collection->m_items;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index)
{
    if (!m_collection)
        return;
    auto& items = m_collection->m_items;
    int current = Index();
    index = std::clamp(index, 0, static_cast<int>(items.size()) - 1);
    if (index == current)
        return;
    // The index is the final position: in A B C D, moving A to 2 leaves B C D and then gives B C A
    // D. The clamp to size - 1 keeps the insertion valid after the erase, at the end at most.
    items.erase(items.begin() + current);
    items.insert(items.begin() + index, this);
    Changed(true);
}

std::string TCollectionItem::DisplayName() const
{
    return ClassName();
}

TPersistent* TCollectionItem::GetOwner() const
{
    return m_collection;
}

void TCollectionItem::Changed(bool all)
{
    if (m_collection && m_collection->m_updateCount == 0)
        m_collection->Update(all ? nullptr : this);
}

TCollection::TCollection(TPersistent* owner, const TClassInfo& itemClass)
    : m_owner(owner)
    , m_itemClass(&itemClass)
{
}

TCollection::~TCollection()
{
    // Keeps the count above 0 through Clear, so Update is not called during destruction.
    m_updateCount = 1;
    Clear();
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return m_items[static_cast<std::size_t>(index)];
}

TCollectionItem* TCollection::Add()
{
    // The item's constructor puts it into m_items, so nothing is appended here.
    TObject* object = m_itemClass->Create(this);
    auto* item = dynamic_cast<TCollectionItem*>(object);
    if (!item) {
        delete object;
        throw Exception("Class " + m_itemClass->ClassName() + " is no collection item");
    }
    return item;
}

TCollectionItem* TCollection::Insert(int index)
{
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index)
{
    delete Items(index);
}

void TCollection::Clear()
{
    if (m_items.empty())
        return;
    BeginUpdate();
    // The item's destructor takes it out of m_items, which is what ends the loop.
    while (!m_items.empty())
        delete m_items.back();
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    for (TCollectionItem* item : m_items) {
        if (item->m_id == id)
            return item;
    }
    return nullptr;
}

void TCollection::BeginUpdate()
{
    ++m_updateCount;
}

void TCollection::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes below 0.
    if (m_updateCount > 0 && --m_updateCount == 0)
        Changed();
}

void TCollection::Assign(const TPersistent& source)
{
    auto* other = dynamic_cast<const TCollection*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this)
        return;
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* item : other->m_items)
            Add()->Assign(*item);
    } catch (...) {
        // The count must come down on failure too, or later changes would go unreported; items
        // copied so far stay.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::Update(TCollectionItem*)
{
}

void TCollection::InsertItem(TCollectionItem* item)
{
    m_items.push_back(item);
    item->m_collection = this;
    item->m_id = m_nextId++;
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item)
{
    m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
    item->m_collection = nullptr;
    Changed();
}

void TCollection::Changed()
{
    if (m_updateCount == 0)
        Update(nullptr);
}

} // namespace plat
