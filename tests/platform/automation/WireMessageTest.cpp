/*
 * Checks the RPC wire format from both sides: values and messages are encoded, decoded again and
 * compared, and hand-written bytes are fed to the decoder to see what it refuses. A single
 * MemoryMapper plays both ends, so an object that is sent comes back as the same pointer. Decoding
 * has two steps, the RpcInbound constructor for the message frame and then Answer or Request for
 * the values, and the two tests on malformed input follow that split. The fixture has a fresh
 * mapper for each test, so object ids do not carry over.
 */
#include "platform/automation/RpcMessage.h"

#include "platform/automation/DispatchObject.h"
#include "platform/automation/RpcSettings.h"
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace plat;

namespace {

class Thing : public DispatchObject {};

// Both ends of a connection in one: ids are handed out in order.
class MemoryMapper : public WireObjectMapper {
public:
    // The linear search makes a known object return its first id when it is sent again; the first
    // new object gets 7, the next 8.
    std::uint64_t ObjectToId(const DispatchRef& object) override
    {
        for (const auto& [id, known] : m_objects)
            if (known == object)
                return id;
        m_objects[m_next] = object;
        return m_next++;
    }
    DispatchRef IdToObject(std::uint64_t id) override
    {
        // An id that was not handed out throws instead of giving a null object; the test on
        // malformed values sends id 99 to an empty map and expects this text.
        auto found = m_objects.find(id);
        if (found == m_objects.end())
            throw EOleError("Unknown object id " + std::to_string(id));
        return found->second;
    }

private:
    std::map<std::uint64_t, DispatchRef> m_objects;
    std::uint64_t m_next = 7;
};

// Gives each cell a value that shows its place: NumberGrid(1, 2, -1, 0) holds 99, 100, 199 and
// 200, so swapped dimensions or shifted cells make the arrays unequal.
Variant NumberGrid(int lowRow, int highRow, int lowCol, int highCol)
{
    Variant grid = Variant::CreateArray({{lowRow, highRow}, {lowCol, highCol}});
    for (int r = lowRow; r <= highRow; ++r)
        for (int c = lowCol; c <= highCol; ++c)
            grid.At(r, c) = r * 100 + c;
    return grid;
}

class WireMessageTest : public ::testing::Test {
protected:
    // Wraps the value in an answer, encodes it and decodes it with the same mapper, which lets
    // object ids resolve to the objects they came from.
    Variant RoundTrip(const Variant& value)
    {
        RpcAnswer answer;
        answer.Id = 3;
        answer.Result = value;
        RpcInbound inbound(EncodeAnswer(answer, mapper));
        return inbound.Answer(mapper).Result;
    }

    MemoryMapper mapper;
};

std::string Hex(const std::string& bytes)
{
    std::string text;
    // The unsigned type keeps bytes from 0x80 up positive; a negative int would be formatted as
    // eight digits, of which the buffer holds just the leading ff.
    for (unsigned char b : bytes) {
        char part[3];
        std::snprintf(part, sizeof part, "%02x", b);
        text += part;
    }
    return text;
}

// Takes ints so that values above 127 need no cast in the braces, and appends one char at a time
// so that zero bytes stay in the string.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

} // namespace

TEST_F(WireMessageTest, EveryVariantKindRoundTripsExactly)
{
    const DispatchRef thing = std::make_shared<Thing>();
    Variant nested = Variant::ArrayOf({1, Variant::ArrayOf({"in", Variant::Null()}), NumberGrid(1, 2, -1, 0)});
    // The integer -9007199254740993 is -(2^53 + 1), which a double cannot hold, so integers must
    // not pass through one. Bounds {5, 4} and {0, -1} describe empty dimensions, whose bounds must
    // still survive the trip.
    const Variant values[] = {
        Variant(),
        Variant::Null(),
        Variant(0),
        Variant(std::int64_t{-9'007'199'254'740'993}),
        Variant(INT64_MAX),
        Variant(INT64_MIN),
        Variant(2.5),
        Variant(-0.0),
        Variant(1e-300),
        Variant(true),
        Variant(false),
        Variant::FromDate(EncodeDate(2026, 12, 18) + EncodeTime(8, 30, 0, 0)),
        Variant(""),
        Variant("\xc9\xe8\xd6\xc3\xb9\xa4\xb5\xa5"), // GB bytes, not UTF-8
        Variant(std::string("nul\0inside", 10)),
        Variant(thing),
        Variant(DispatchRef()),
        Variant::ArrayOf({}),
        Variant::ArrayOf({1, "two", 3.0}),
        Variant::CreateArray({{5, 4}}),
        Variant::CreateArray({{-2, 1}}),
        NumberGrid(1, 3, 0, 2),
        NumberGrid(-1, 0, 10, 11),
        Variant::CreateArray({{0, -1}, {0, 3}}),
        nested,
    };
    for (const Variant& value : values) {
        const Variant back = RoundTrip(value);
        EXPECT_EQ(back.Type(), value.Type()) << value.Describe();
        EXPECT_EQ(back, value) << value.Describe() << " came back as " << back.Describe();
    }
    // -0.0 equals 0.0, so the comparison in the loop cannot tell whether the sign was lost.
    EXPECT_TRUE(std::signbit(RoundTrip(Variant(-0.0)).AsFloat()));
}

TEST_F(WireMessageTest, ByReferenceArgumentsAreListedAndSentAsValues)
{
    Variant login = Variant::ArrayOf({"WOPI27", "DS"});
    Variant count = 4;
    const std::vector<Variant> args = {Variant("plain"), Variant::Ref(login), Variant::Ref(count)};
    RpcInbound inbound(EncodeRequest(9, 1, "Connect", DispatchKind::Method, args, mapper));
    ASSERT_EQ(inbound.Type(), RpcMessageType::Request);
    const RpcRequest request = inbound.Request(mapper);
    EXPECT_EQ(request.Id, 9u);
    EXPECT_EQ(request.Member, "Connect");
    // Positions count from 0: argument 0 is a plain value, 1 and 2 were passed by reference.
    EXPECT_EQ(request.Refs, (std::vector<std::uint32_t>{1, 2}));
    ASSERT_EQ(request.Args.size(), 3u);
    EXPECT_EQ(request.Args[1], login);
    EXPECT_FALSE(request.Args[1].IsByRef());
}

TEST_F(WireMessageTest, LayoutIsPlainMsgpackRpc)
{
    // [0, 1, "Invoke", [1, "A", 0, [ext 1 of no bytes, 2], [0]]] — a peer in any language writes these bytes.
    Variant empty;
    // 94 opens the array of four, a6 the six letters of Invoke and 95 the five parameters; c70001
    // is the empty variant as an extension of length 0 and type 1, and 9100 lists argument 0 as by
    // reference.
    const std::string payload
        = EncodeRequest(1, 1, "A", DispatchKind::Method, {Variant::Ref(empty), Variant(2)}, mapper);
    EXPECT_EQ(Hex(payload), "940001a6496e766f6b659501a1410092c70001029100");
    // A release has three elements, [2, "Release", [5, 2]], as it carries no message id.
    EXPECT_EQ(Hex(EncodeRelease({5, 2})), "9302a752656c656173659205" "02");
}

TEST_F(WireMessageTest, MalformedMessagesNameTheElement)
{
    struct Case {
        const char* label;
        std::string payload;
        const char* fragment;
    };
    // In the cut short case a5 announces five characters and one follows. The huge array claims
    // 4294967295 elements with one byte left, so the count has to be held against the message
    // size.
    const Case cases[] = {
        {"not msgpack", Bytes({0xc1}), "invalid msgpack byte"},
        {"cut short", Bytes({0x92, 0x00, 0xa5, 'a'}), "cut short"},
        {"trailing", Bytes({0x93, 0x02, 0xa1, 'x', 0x90, 0x00}), "1 bytes after the message"},
        {"not an array", Bytes({0x2a}), "message is not an array"},
        {"bad type", Bytes({0x94, 0x07, 0x01, 0xc0, 0xc0}), "message type"},
        {"huge array", Bytes({0xdd, 0xff, 0xff, 0xff, 0xff, 0x00}), "exceeds the message size"},
        {"short", Bytes({0x92, 0x00, 0x01}), "message has 2 elements"},
    };
    for (const Case& c : cases) {
        try {
            // The frame is checked in the constructor, so the error must come before Request or
            // Answer is called.
            RpcInbound inbound(c.payload);
            ADD_FAILURE() << c.label;
        } catch (const ERpcError& e) {
            EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << c.label << ": " << e.Message();
        }
    }
}

TEST_F(WireMessageTest, MalformedValuesAreRefusedWithTheirPlace)
{
    // Builds an otherwise valid request around one encoded argument, so that the error can come
    // from that argument alone.
    auto request = [](const std::string& arg) {
        // [0, 4, "Invoke", [1, "M", 0, [arg], []]]
        return Bytes({0x94, 0x00, 0x04, 0xa6, 'I', 'n', 'v', 'o', 'k', 'e', 0x95, 0x01, 0xa1, 'M', 0x00, 0x91}) + arg
               + Bytes({0x90});
    };
    struct Case {
        const char* label;
        std::string arg;
        const char* fragment;
    };
    std::string deep;
    // Forty one-element arrays around the number 1, eight more than the limit of 32.
    for (int i = 0; i < 40; ++i)
        deep += Bytes({0x91});
    deep += Bytes({0x01});
    // A high bound one below the low bound means empty, so 5 to 4 is legal but 5 to 2 is not. In
    // the huge dimension case the second dimension, 0 to -1, brings the total to zero elements, so
    // a limit on the product would let the 2147483647 of the first one through; the limit must
    // hold for each dimension.
    const Case cases[] = {
        {"unsigned too large", Bytes({0xcf, 0xff, 0, 0, 0, 0, 0, 0, 0}), "args[0]: integer"},
        {"unknown ext", Bytes({0xd4, 0x09, 0x00}), "unknown extension type 9"},
        {"date of 4 bytes", Bytes({0xd6, 0x02, 0, 0, 0, 0}), "extension type 2 of 4 bytes"},
        {"unknown object", Bytes({0xd7, 0x03, 0, 0, 0, 0, 0, 0, 0, 99}), "Unknown object id 99"},
        {"items short", Bytes({0x82, 0xa6, 'b', 'o', 'u', 'n', 'd', 's', 0x91, 0x92, 0x01, 0x03, 0xa5, 'i', 't', 'e',
                               'm', 's', 0x92, 0x01, 0x02}),
         "args[0].items: expected an array of 3 elements"},
        {"inverted bounds", Bytes({0x82, 0xa6, 'b', 'o', 'u', 'n', 'd', 's', 0x91, 0x92, 0x05, 0x02, 0xa5, 'i', 't',
                                   'e', 'm', 's', 0x90}),
         "args[0].bounds[0]: high bound 2 below low bound 5"},
        {"huge dimension", Bytes({0x82, 0xa6, 'b', 'o', 'u', 'n', 'd', 's', 0x92, 0x92, 0x00, 0xce, 0x7f, 0xff, 0xff,
                                  0xfe, 0x92, 0x00, 0xff, 0xa5, 'i', 't', 'e', 'm', 's', 0x90}),
         "more than 16777216 elements in one dimension"},
        {"stray key", Bytes({0x81, 0xa1, 'x', 0x01}), "unexpected key in array map 'x'"},
        {"too deep", deep, "nested deeper than 32 levels"},
    };
    for (const Case& c : cases) {
        try {
            // The mapper throws EOleError for the unknown id, so that is the type caught here.
            RpcInbound inbound(request(c.arg));
            inbound.Request(mapper);
            ADD_FAILURE() << c.label;
        } catch (const EOleError& e) {
            EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << c.label << ": " << e.Message();
        }
    }
}
