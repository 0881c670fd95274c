/*
 * Checks how components own, name, notify and free one another. TListener writes each notification
 * it hears and its own destruction to a log, and the tests compare that log with the expected
 * order of events. The log is reached through the global g_log, which the fixture sets for the
 * length of a test. Components made with an owner are freed by that owner, so tests delete by hand
 * just where the destruction itself is studied.
 */
#include "platform/classes/Component.h"

#include "platform/core/Exception.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/PropAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {

// Null outside the fixture's tests, in which case Log drops its line.
std::vector<std::string>* g_log = nullptr;

void Log(const std::string& line)
{
    if (g_log)
        g_log->push_back(line);
}

// Records what it hears and holds a reference it must let go of.
class TListener : public TComponent {
    PLAT_CLASS(TListener)
    using TComponent::TComponent;
    // Runs before the base destructor, which tells the others and frees owned components, so a
    // component's free line comes before those of its children.
    ~TListener() override { Log("free " + Name()); }

    TComponent* Watched = nullptr;

    // Asks the other component to report its destruction here; a component under another owner
    // would not be heard without this request.
    void Watch(TComponent* other)
    {
        Watched = other;
        if (other)
            other->FreeNotification(this);
    }

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        // The base call comes first and passes the news to the owned components, so their lines
        // stand before this one's in the log.
        TComponent::Notification(component, operation);
        Log(Name() + (operation == opInsert ? " insert " : " remove ") + component->Name());
        // Without this, Watched would go on pointing to a freed component.
        if (operation == opRemove && component == Watched)
            Watched = nullptr;
    }
};

const TClassInfo& TListener::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TListener, TComponent>("TListener").Build();
    return info;
}

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }

    // The constructor joins the owner before SetName runs, so the insert notification carries an
    // empty name. With a null owner the caller must free the result.
    TListener* Make(TComponent* owner, const std::string& name)
    {
        auto* component = new TListener(owner);
        component->SetName(name);
        return component;
    }

    std::vector<std::string> log;
};

} // namespace

TEST_F(ComponentTest, OwnerKeepsComponentsInIndexOrderAndFindsByName)
{
    TListener root(nullptr);
    root.SetName("Root");
    TListener* a = Make(&root, "btnOK");
    TListener* b = Make(&root, "btnCancel");
    ASSERT_EQ(root.ComponentCount(), 2);
    EXPECT_EQ(root.Components(0), a);
    EXPECT_EQ(root.Components(1), b);
    EXPECT_EQ(b->ComponentIndex(), 1);
    EXPECT_EQ(b->Owner(), &root);
    EXPECT_EQ(root.FindComponent("BTNCANCEL"), b);
    EXPECT_EQ(root.FindComponent(""), nullptr);
    EXPECT_EQ(root.FindComponent("nothing"), nullptr);
    EXPECT_THROW(root.Components(2), EListError);

    b->SetComponentIndex(0);
    EXPECT_EQ(root.Components(0), b);

    TListener other(nullptr);
    // Inserting into a new owner takes the component away from the old one, so that two owners do
    // not both free it.
    other.InsertComponent(a);
    EXPECT_EQ(a->Owner(), &other);
    EXPECT_EQ(root.ComponentCount(), 1);
}

// Every byte just outside the ranges of letters and digits, and the digits
// and "_" in the first place.
TEST(IsValidIdentTest, LettersDigitsAndUnderscoreOnly)
{
    // The characters @ and [ enclose A to Z, the backquote and { enclose a to z, / and : enclose 0
    // to 9, and 0xB0 is the digit 0 with its top bit set. The name with a zero byte needs a
    // string_view with a length, as a plain C string would end after the valid name "a".
    const struct {
        std::string_view Name;
        bool Valid;
    } cases[] = {
        {"a", true},      {"Z", true},      {"_", true},       {"_9", true},     {"az09AZ_", true},
        {"", false},      {"9a", false},    {"a@", false},     {"a[", false},    {"a`", false},
        {"a{", false},    {"a/", false},    {"a:", false},     {"a.b", false},   {"a\xB0", false},
        {"\xC3\xA9", false}, {std::string_view("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidIdent(c.Name), c.Valid) << c.Name;
}

TEST_F(ComponentTest, NamesAreValidatedAndUniquePerOwner)
{
    TListener root(nullptr);
    TListener* a = Make(&root, "Edit1");
    TListener* b = Make(&root, "Edit2");
    for (const char* bad : {"1Edit", "Edit 1", "Edit-1", "名字"})
        EXPECT_THROW(a->SetName(bad), Exception) << bad;
    try {
        // Names are compared without regard to case, and a refused rename leaves the old name in
        // place.
        b->SetName("EDIT1");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "A component named EDIT1 already exists");
    }
    EXPECT_EQ(b->Name(), "Edit2");
    // The search for duplicates has to pass over the component being renamed.
    a->SetName("edit1"); // a new case of its own name
    EXPECT_EQ(a->Name(), "edit1");
    // Empty names are exempt from uniqueness: b and c both end up without a name under the same
    // root.
    b->SetName("");
    TListener* c = Make(&root, "_x9");
    c->SetName("");
    EXPECT_EQ(root.ComponentCount(), 3);

    // A named component cannot join an owner that has one of that name.
    TListener stranger(nullptr);
    // Root holds edit1, so Edit1 clashes; the refusal must leave the component with its old owner,
    // not halfway between the two.
    TListener* dup = Make(&stranger, "Edit1");
    EXPECT_THROW(root.InsertComponent(dup), Exception);
    EXPECT_EQ(dup->Owner(), &stranger);

    // A name set through the published property is validated as in SetName.
    SetStrProp(*c, "Name", "ByProperty");
    EXPECT_EQ(root.FindComponent("byproperty"), c);
    EXPECT_THROW(SetStrProp(*c, "Name", "Edit2x y"), Exception);
}

TEST_F(ComponentTest, InsertAndRemoveReachOwnerAndSiblings)
{
    TListener root(nullptr);
    root.SetName("Root");
    Make(&root, "A");
    log.clear();
    TListener* b = new TListener(&root);
    // The owner passes the news on to its owned components (the new one is
    // still being constructed and hears it as a plain TComponent).
    EXPECT_EQ(log, (std::vector<std::string>{"A insert ", "Root insert "}));
    b->SetName("B");
    log.clear();
    delete b;
    // B logs no removal of its own: its TListener part is gone by the time the base destructor
    // sends the news.
    EXPECT_EQ(log, (std::vector<std::string>{"free B", "A remove B", "Root remove B"}));
    EXPECT_EQ(root.ComponentCount(), 1);
}

TEST_F(ComponentTest, FreeNotificationAcrossOwners)
{
    TListener formA(nullptr);
    formA.SetName("FormA");
    TListener formB(nullptr);
    formB.SetName("FormB");
    TListener* source = Make(&formA, "dsMain");
    TListener* grid = Make(&formB, "grid");
    // The two components have different owners, so the grid hears of the deletion through its
    // request alone.
    grid->Watch(source);
    log.clear();
    delete source;
    EXPECT_EQ(grid->Watched, nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "grid remove dsMain"), log.end());

    // The request ends with the listener: freeing it first leaves nothing dangling.
    TListener* source2 = Make(&formA, "dsOther");
    TListener* grid2 = Make(&formB, "grid2");
    grid2->Watch(source2);
    delete grid2;
    log.clear();
    delete source2;
    EXPECT_EQ(std::count(log.begin(), log.end(), "grid2 remove dsOther"), 0);
}

TEST_F(ComponentTest, DestructionFreesOwnedLastFirstAfterMarkingAll)
{
    auto* root = new TListener(nullptr);
    root->SetName("Root");
    Make(root, "First");
    TListener* second = Make(root, "Second");
    Make(second, "Inner");
    Make(root, "Third");
    log.clear();
    delete root;
    std::vector<std::string> frees;
    // The log holds removal notices too; matching at position 0 picks out the free lines.
    for (const std::string& line : log) {
        if (line.rfind("free ", 0) == 0)
            frees.push_back(line);
    }
    // Owned components go from last to first, and each frees its own before the next one goes:
    // Inner, owned by Second, comes between Second and First.
    EXPECT_EQ(frees, (std::vector<std::string>{"free Root", "free Third", "free Second", "free Inner", "free First"}));
}

TEST_F(ComponentTest, StateFlagsAndLoaded)
{
    TListener root(nullptr);
    TListener* child = Make(&root, "Child");
    EXPECT_TRUE(root.ComponentState().IsEmpty());
    // Loaded clears csLoading on the component it is called for, while SetDesigning and Destroying
    // also reach the owned child.
    root.SetState(csLoading, true);
    EXPECT_TRUE(root.HasState(csLoading));
    root.Loaded();
    EXPECT_FALSE(root.HasState(csLoading));
    root.SetDesigning(true);
    EXPECT_TRUE(child->HasState(csDesigning));
    root.Destroying();
    EXPECT_TRUE(child->HasState(csDestroying));
}

TEST_F(ComponentTest, TagIsPublished)
{
    TListener c(nullptr);
    // Property names are found without regard to case. At 42 Tag differs from its default, while
    // the empty Name does not count as stored.
    SetOrdProp(c, "tag", 42);
    EXPECT_EQ(c.Tag(), 42);
    EXPECT_FALSE(IsDefaultPropValue(c, FindPropInfo(c, "Tag")));
    EXPECT_FALSE(IsStoredProp(c, FindPropInfo(c, "Name")));
}
