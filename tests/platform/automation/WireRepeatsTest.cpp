#include "platform/automation/WireRepeats.h"

#include "platform/automation/DispatchObject.h"
#include "platform/automation/RpcMessage.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

#include <map>

using namespace plat;

namespace {

class SharedThing : public DispatchObject {};

// The objects both sides of the test's connection know, by id.
std::map<std::uint64_t, DispatchRef> g_objects;

// One side of a connection, keeping the lists it sends and receives when
// asked to; counts how often objects cross.
class Side : public WireObjectMapper {
public:
    explicit Side(bool keeps) : m_keeps(keeps) {}

    std::uint64_t ObjectToId(const DispatchRef& object) override
    {
        ++Mapped;
        g_objects[1] = object;
        return 1;
    }
    DispatchRef IdToObject(std::uint64_t id) override
    {
        ++Mapped;
        return g_objects.at(id);
    }
    WireRepeats* SentRepeats() override { return m_keeps ? &m_sent : nullptr; }
    WireRepeats* ReceivedRepeats() override { return m_keeps ? &m_received : nullptr; }

    int Mapped = 0;

private:
    bool m_keeps;
    WireRepeats m_sent;
    WireRepeats m_received;
};

std::string EncodedAnswer(const Variant& value, WireObjectMapper& side)
{
    RpcAnswer answer;
    answer.Id = 1;
    answer.Result = value;
    return EncodeAnswer(answer, side);
}

Variant Numbers(int count)
{
    Variant list = Variant::CreateList(count);
    for (int i = 0; i < count; ++i)
        list.At(i) = i;
    return list;
}

class WireRepeatsTest : public ::testing::Test {
protected:
    // Sends the value from the keeping sender to the keeping receiver and
    // expects the bytes and the value of a connection that keeps nothing.
    void ExpectTravels(const Variant& value, const std::string& step)
    {
        const std::string bytes = EncodedAnswer(value, sender);
        EXPECT_EQ(bytes, EncodedAnswer(value, plain)) << step;
        EXPECT_EQ(RpcInbound(bytes).Answer(receiver).Result, value) << step;
    }

    Side sender{true};
    Side receiver{true};
    Side plain{false};
};

} // namespace

// A list is kept from its second message on; a change made to it since, on
// either side, travels as the change, never as the kept bytes or values.
TEST_F(WireRepeatsTest, AKeptListTravelsAsItIsNow)
{
    Variant sent = Variant::ArrayOf({Numbers(20), Variant("tail")});
    for (int i = 0; i < 4; ++i)
        ExpectTravels(sent, "message " + std::to_string(i));
    sent.At(0).At(5) = "changed";
    ExpectTravels(sent, "after a change on the sending side");
    ExpectTravels(sent, "the change again");
    Variant copy = sent;
    copy.At(0).At(19) = 1.5;
    ExpectTravels(copy, "a changed copy");
    ExpectTravels(sent, "the list the copy came from");
    ExpectTravels(Numbers(20), "a list of its own with the first values");
}

// An object's id is handed out and resolved at every message, so a list
// holding one is never kept.
TEST_F(WireRepeatsTest, ListsWithObjectsAreNeverKept)
{
    Variant sent = Numbers(20);
    sent.At(3) = DispatchRef(std::make_shared<SharedThing>());
    for (int i = 1; i <= 3; ++i) {
        const Variant received = RpcInbound(EncodedAnswer(sent, sender)).Answer(receiver).Result;
        EXPECT_EQ(received.At(3).AsDispatch(), sent.At(3).AsDispatch());
        EXPECT_EQ(sender.Mapped, i);
        EXPECT_EQ(receiver.Mapped, i);
    }
    g_objects.clear();
}

// Kept or not, a list sent too deep is refused, also one that holds a kept
// list: its depth counts the kept list's levels.
TEST_F(WireRepeatsTest, AKeptListNestedTooDeepIsRefused)
{
    const Variant inner = Numbers(20);
    Variant outer = Numbers(16);
    outer.At(0) = inner;
    struct Case {
        const char* Name;
        const Variant* List;
        int Levels; // around the list, so that its deepest elements lie one level too deep
    };
    const Case cases[] = {
        {"a list of numbers", &inner, kMaxWireDepth},
        {"a list holding a kept list", &outer, kMaxWireDepth - 1},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i)
            ExpectTravels(*c.List, std::string(c.Name) + ", message " + std::to_string(i));
        Variant nested = *c.List;
        for (int level = 0; level < c.Levels; ++level)
            nested = Variant::ArrayOf({nested});
        EXPECT_THROW(EncodedAnswer(nested, plain), EOleError) << c.Name;
        EXPECT_THROW(EncodedAnswer(nested, sender), EOleError) << c.Name;
    }
}
