/*
 * Checks that a collection creates, orders, finds, frees and copies its items, and that it reports
 * a block of changes once. TPanelItem counts its live objects in g_liveItems, which shows whether
 * the collection frees what it creates; TPanels records the calls of its Update override. Items
 * join through Add or Insert and leave through Delete, their own destruction or that of the
 * collection.
 */
#include "platform/classes/Collection.h"

#include "platform/core/Exception.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/PropAccess.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

int g_liveItems = 0;

class TPanelItem : public TCollectionItem {
    PLAT_CLASS(TPanelItem)
    explicit TPanelItem(TCollection* collection) : TCollectionItem(collection) { ++g_liveItems; }
    ~TPanelItem() override { --g_liveItems; }

    std::string Text;
    int Width = 50;

    // Copies the fields of another TPanelItem; a source of another class is left to the base
    // class.
    void Assign(const TPersistent& source) override
    {
        if (auto* other = dynamic_cast<const TPanelItem*>(&source)) {
            Text = other->Text;
            Width = other->Width;
            return;
        }
        TCollectionItem::Assign(source);
    }
};

const TClassInfo& TPanelItem::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TPanelItem, TCollectionItem>("TPanelItem")
        .String("Text", &TPanelItem::Text)
        .Integer("Width", &TPanelItem::Width, nullptr, 50)
        .Build();
    return info;
}

class TPanels : public TCollection {
    PLAT_CLASS(TPanels)
    TPanels() : TCollection(nullptr, TPanelItem::StaticClass()) {}
    int Updates = 0;
    // Starts as an address no item has, so that a null passed to Update can be told from no call
    // at all; it must not be dereferenced.
    TCollectionItem* LastUpdated = reinterpret_cast<TCollectionItem*>(1);

protected:
    void Update(TCollectionItem* item) override
    {
        ++Updates;
        LastUpdated = item;
    }
};

const TClassInfo& TPanels::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TPanels, TCollection>("TPanels").Build();
    return info;
}

} // namespace

TEST(Collection, AddCreatesItemsOfItsClassInOrder)
{
    {
        // The inner block ends the collection's life before the last count of live items.
        TPanels panels;
        auto* first = dynamic_cast<TPanelItem*>(panels.Add());
        ASSERT_NE(first, nullptr);
        SetStrProp(*first, "Text", "ready");
        auto* second = panels.Insert(0);
        EXPECT_EQ(panels.Count(), 2);
        EXPECT_EQ(panels.Items(0), second);
        EXPECT_EQ(first->Index(), 1);
        EXPECT_EQ(first->Collection(), &panels);
        EXPECT_EQ(first->GetOwner(), &panels);
        EXPECT_NE(first->ID(), second->ID());
        EXPECT_EQ(panels.FindItemID(first->ID()), first);
        EXPECT_THROW(panels.Items(5), EListError);

        panels.Delete(0);
        EXPECT_EQ(panels.Count(), 1);
        EXPECT_EQ(g_liveItems, 1);
        // An item deleted directly takes itself out of its collection; otherwise the count would
        // stay at 1 and the collection would hold a freed item.
        delete first;
        EXPECT_EQ(panels.Count(), 0);
        panels.Add();
        panels.Add();
    }
    EXPECT_EQ(g_liveItems, 0);
}

TEST(Collection, UpdatesAreBatchedAndAssignCopiesItems)
{
    TPanels source;
    // Three additions inside the block leave Updates at 0; EndUpdate then makes one call, with
    // null instead of a single changed item.
    source.BeginUpdate();
    for (int i = 0; i < 3; ++i)
        static_cast<TPanelItem*>(source.Add())->Text = "p" + std::to_string(i);
    EXPECT_EQ(source.Updates, 0);
    source.EndUpdate();
    EXPECT_EQ(source.Updates, 1);
    EXPECT_EQ(source.LastUpdated, nullptr);

    TPanels copy;
    // This item must give way to the copies: the count after Assign is 3, not 4.
    copy.Add();
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(static_cast<TPanelItem*>(copy.Items(2))->Text, "p2");
    EXPECT_NE(copy.Items(0), source.Items(0));

    // An item is no collection, so the collection's Assign has to refuse it.
    TPanelItem stray(nullptr);
    EXPECT_THROW(copy.Assign(stray), EConvertError);
}
