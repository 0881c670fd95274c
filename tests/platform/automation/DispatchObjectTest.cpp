/*
 * Tests calls by name on automation objects, using a small Account held in a Variant. CallMethod,
 * GetProperty and SetProperty go through that Variant to the members Account defines in its
 * constructor. The tests cover name matching, argument counts, write-back through references, and
 * the errors raised for wrong members or for holders without an object.
 */
#include "platform/automation/DispatchObject.h"

#include "OleMessage.h"
#include "platform/automation/OleCall.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

#include <memory>

using namespace plat;
using plat::test::OleMessage;

namespace {

class Account : public DispatchObject {
public:
    Account()
    {
        // Answers the new balance, not the amount paid in: 40 and then 2 gives 42.
        DefineMethod("Deposit", 1, [this](Args& a) { return Variant(m_balance += a[0].Deref().AsInteger()); });
        // The answer is the argument count, which lets a test see how many arguments arrived.
        DefineMethod("Describe", 0, 2, [](Args& a) { return Variant(static_cast<int>(a.size())); });
        DefineMethod("TakeAll", 1, [this](Args& a) {
            // Writing through Deref() reaches the caller's variable when it was passed by
            // reference.
            a[0].Deref() = m_balance;
            m_balance = 0;
            return Variant(true);
        });
        DefineProperty("Balance", [this] { return Variant(m_balance); });
        DefineProperty(
            "Owner", [this] { return Variant(m_owner); }, [this](const Variant& v) { m_owner = v.AsString(); });
    }

private:
    std::int64_t m_balance = 0;
    std::string m_owner;
};

// GoogleTest builds a new fixture for each test, so each starts with a balance of 0.
class DispatchObjectTest : public ::testing::Test {
protected:
    Variant account{DispatchRef(std::make_shared<Account>())};
};

} // namespace

TEST_F(DispatchObjectTest, MembersMatchWithoutRegardToCase)
{
    EXPECT_EQ(CallMethod(account, "DEPOSIT", {40}).AsInt(), 40);
    EXPECT_EQ(CallMethod(account, "deposit", {2}).AsInt(), 42);
    EXPECT_EQ(GetProperty(account, "balance").AsInt(), 42);
    SetProperty(account, "OWNER", "ann");
    EXPECT_EQ(GetProperty(account, "Owner").AsString(), "ann");
}

TEST_F(DispatchObjectTest, MethodsAndPropertyReadsAreInterchangeable)
{
    CallMethod(account, "Deposit", {7});
    // Balance is a property called as a method; below, Describe is a method read as a property,
    // even with arguments.
    EXPECT_EQ(CallMethod(account, "Balance").AsInt(), 7);
    EXPECT_EQ(GetProperty(account, "Describe").AsInt(), 0);
    EXPECT_EQ(GetProperty(account, "Describe", {1, 2}).AsInt(), 2);
}

TEST_F(DispatchObjectTest, ByReferenceArgumentIsWrittenBack)
{
    CallMethod(account, "Deposit", {12});
    Variant taken;
    EXPECT_TRUE(CallMethod(account, "TakeAll", {Variant::Ref(taken)}).AsBoolean());
    EXPECT_EQ(taken, Variant(std::int64_t{12}));
    EXPECT_EQ(GetProperty(account, "Balance").AsInt(), 0);
}

TEST_F(DispatchObjectTest, ErrorsNameTheMember)
{
    struct Case {
        const char* label;
        std::function<void()> call;
        const char* message;
    };
    // Messages use the name as it was defined: calling "deposit" reports "Deposit". An unknown
    // name has no definition and appears as the caller wrote it.
    const Case cases[] = {
        {"unknown", [&] { CallMethod(account, "Withdraw", {1}); }, "Unknown name: Withdraw"},
        {"too many", [&] { CallMethod(account, "Deposit", {1, 2}); },
         "Wrong number of arguments for Deposit: 2 given, 1 expected"},
        {"too few", [&] { CallMethod(account, "deposit"); },
         "Wrong number of arguments for Deposit: 0 given, 1 expected"},
        {"range", [&] { CallMethod(account, "Describe", {1, 2, 3}); },
         "Wrong number of arguments for Describe: 3 given, 0 to 2 expected"},
        {"read-only", [&] { SetProperty(account, "Balance", 5); }, "Property Balance is read-only"},
        {"put on method", [&] { SetProperty(account, "Deposit", 5); }, "Deposit is not a property"},
        {"indexed read", [&] { GetProperty(account, "Owner", {1}); },
         "Wrong number of arguments for Owner: 1 given, 0 expected"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OleMessage(c.call), c.message) << c.label;
}

TEST(OleCall, VariantWithoutObjectRaisesVariantError)
{
    // The last holder is of the dispatch type but its reference is null, which must count as
    // having no object.
    const Variant holders[] = {Variant(), Variant::Null(), Variant(5), Variant("text"), Variant(DispatchRef())};
    for (const Variant& holder : holders) {
        try {
            CallMethod(holder, "Connect", {1});
            // Records the failure without returning, so the remaining holders are still tried.
            ADD_FAILURE() << holder.Describe();
        } catch (const EVariantError& e) {
            EXPECT_NE(e.Message().find("Cannot call Connect"), std::string::npos) << e.Message();
        }
        EXPECT_THROW(GetProperty(holder, "Caption"), EVariantError);
        EXPECT_THROW(SetProperty(holder, "Caption", 1), EVariantError);
    }
}

TEST(OleCall, ObjectReachedThroughByReferenceVariant)
{
    Variant account{DispatchRef(std::make_shared<Account>())};
    // The reference points at account, which must therefore outlive it.
    Variant ref = Variant::Ref(account);
    EXPECT_EQ(CallMethod(ref, "Deposit", {3}).AsInt(), 3);
}
