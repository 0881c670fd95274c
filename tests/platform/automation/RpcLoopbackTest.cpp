/*
 * Runs the RPC server and client against each other over the loopback interface and checks values,
 * object lifetimes, errors, limits, time-outs and threading. Most tests connect a client, call
 * methods on its root proxy and look at the server through the probe, which counts live objects
 * and can hold a method at a gate. Others write frames to a raw socket to send what the client
 * library would not. Server-side effects of a closed connection come later than the close, so
 * tests wait on the probe before they go on.
 */
#include "LoopbackFixture.h"

#include "OleMessage.h"
#include "platform/automation/OleCall.h"
#include "platform/automation/OleClassRegistry.h"
#include "platform/automation/RpcClassBroker.h"
#include "platform/automation/RpcFrame.h"
#include "platform/automation/RpcLoginGate.h"
#include "platform/automation/RpcMessage.h"
#include "platform/core/DateTime.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

using namespace plat;
using namespace plat::test;

namespace {

// The raw tests speak for a client that holds no objects.
class NoObjects : public WireObjectMapper {
public:
    // A dispatch reference is sent as id 0, and an id coming in is an error, so a raw test cannot
    // mistake an object for a plain value.
    std::uint64_t ObjectToId(const DispatchRef&) override { return 0; }
    DispatchRef IdToObject(std::uint64_t id) override { throw EOleError("object " + std::to_string(id)); }
};

// The request is sent as a method call and comes back already framed, ready for WriteRaw.
std::string RawRequest(std::uint32_t id, std::uint64_t object, const std::string& member,
                       const std::vector<Variant>& args = {})
{
    NoObjects none;
    return EncodeFrame(EncodeRequest(id, object, member, DispatchKind::Method, args, none));
}

RpcAnswer RawAnswer(const std::string& payload)
{
    NoObjects none;
    return RpcInbound(payload).Answer(none);
}

// Both bounds are inclusive and need not start at 0: TextGrid(1, 3, -2, 0) has 3 by 3 cells, the
// first holding "1,-2". Each cell names its own indexes, so swapped dimensions or shifted bounds
// show up in a comparison.
Variant TextGrid(int lowRow, int highRow, int lowCol, int highCol)
{
    Variant grid = Variant::CreateArray({{lowRow, highRow}, {lowCol, highCol}});
    for (int r = lowRow; r <= highRow; ++r)
        for (int c = lowCol; c <= highCol; ++c)
            grid.At(r, c) = std::to_string(r) + "," + std::to_string(c);
    return grid;
}

// A root that serves only Login until a login succeeds; a login with the
// password "wait" holds its thread until the test opens the gate, as a
// password check or a padded refusal holds it for a hash's time.
class GatedNode : public Node, public IRpcLoginGate {
public:
    explicit GatedNode(ServerProbe& probe) : Node(probe, "gated")
    {
        // A password other than "wait" logs in. The "wait" branch leaves the flag as it was, so on
        // a fresh root it returns false once the gate opens: a refusal is an ordinary result, not
        // an error.
        DefineMethod("Login", 1, [this, &probe](Args& a) {
            if (a[0].Deref().AsString() == "wait")
                probe.WaitAtGate();
            else
                m_loggedIn = true;
            return Variant(m_loggedIn.load());
        });
    }
    bool LoggedIn() const override { return m_loggedIn; }
    bool ServedBeforeLogin(const std::string& member) const override { return member == "Login"; }

private:
    // Atomic because Login may run on a login thread while another thread asks LoggedIn.
    std::atomic<bool> m_loggedIn{false};
};

} // namespace

TEST_F(LoopbackTest, EveryVariantKindTravelsBothWays)
{
    auto client = Connect();
    const Variant root = client->Root();
    // Chosen for the edges: the largest 64-bit integer, day zero of the OLE calendar and a time
    // one millisecond before midnight, text bytes above 0x7F, arrays with negative lower bounds,
    // an array whose upper bound 2 lies below its lower bound 3 and so holds nothing, nested
    // arrays, and an empty object reference.
    const Variant values[] = {
        Variant(),
        Variant::Null(),
        Variant(-7),
        Variant(INT64_MAX),
        Variant(3.25),
        Variant(true),
        Variant::FromDate(EncodeDate(1899, 12, 30)),
        Variant::FromDate(EncodeDate(2026, 2, 28) + EncodeTime(23, 59, 59, 999)),
        Variant("\xb9\xa4\xb5\xa5"),
        Variant(std::string(40'000, 'x')),
        Variant::ArrayOf({"WOPI27", "DS", "A01", "LEADER", true, false}),
        TextGrid(1, 3, -2, 0),
        Variant::CreateArray({{3, 2}}),
        Variant::ArrayOf({TextGrid(0, 1, 5, 5), Variant::Null(), Variant::ArrayOf({1.5})}),
        Variant(DispatchRef()),
    };
    for (const Variant& value : values) {
        const Variant back = CallMethod(root, "Echo", {value});
        EXPECT_EQ(back, value) << value.Describe() << " came back as " << back.Describe();
    }
}

TEST_F(LoopbackTest, ByReferenceArgumentsAreWrittenBack)
{
    auto client = Connect();
    Variant left = TextGrid(1, 2, 1, 2);
    Variant right = "right";
    const Variant untouched = 5;
    CallMethod(client->Root(), "Swap", {Variant::Ref(left), Variant::Ref(right)});
    EXPECT_EQ(left, Variant("right"));
    EXPECT_EQ(right, TextGrid(1, 2, 1, 2));
    // Passed by value this time: the server swaps its own copies, so right receives the 5 while
    // the array that took its place is not written back into copy.
    Variant copy = untouched;
    CallMethod(client->Root(), "Swap", {copy, Variant::Ref(right)});
    EXPECT_EQ(copy, untouched);
    EXPECT_EQ(right, untouched);
}

TEST_F(LoopbackTest, ReturnedObjectsBecomeCallableProxies)
{
    auto client = Connect();
    const Variant root = client->Root();
    const Variant child = CallMethod(root, "Child", {"orders"});
    ASSERT_TRUE(child.IsDispatch());
    EXPECT_EQ(GetProperty(child, "Name").AsString(), "orders");
    const Variant grandchild = CallMethod(child, "Child", {"lines"});
    EXPECT_EQ(GetProperty(grandchild, "Name").AsString(), "lines");
    // The same server object comes back as the same proxy, and a proxy sent
    // back reaches the server's own object.
    EXPECT_EQ(GetProperty(child, "Self"), child);
    // Compares the references themselves, so a second proxy for the root would fail even if it
    // reached the same object.
    EXPECT_EQ(GetProperty(root, "Self").AsDispatch(), root.AsDispatch());
    EXPECT_EQ(CallMethod(root, "NameOf", {grandchild}).AsString(), "lines");
    EXPECT_EQ(CallMethod(root, "Echo", {child}), child);
    // Root, child and grandchild; the trips through Self and Echo made no further server objects.
    EXPECT_EQ(probe.LiveObjects(), 3);
}

TEST_F(LoopbackTest, DroppedProxiesReleaseTheirServerObjects)
{
    auto client = Connect();
    const Variant root = client->Root();
    {
        Variant child = CallMethod(root, "Child", {"a"});
        // Both variants stand for one server object, hence 2 live objects with the root; it may go
        // only after both are dropped.
        Variant again = GetProperty(child, "Self");
        EXPECT_EQ(probe.LiveObjects(), 2);
    }
    // The release goes ahead of the next call, which the server answers after it.
    CallMethod(root, "Echo", {1});
    EXPECT_EQ(probe.LiveObjects(), 1);
}

TEST_F(LoopbackTest, ObjectsOfAConnectionAreReleasedWhenItCloses)
{
    auto first = Connect();
    auto second = Connect();
    const Variant kept = CallMethod(first->Root(), "Child", {"kept"});
    CallMethod(second->Root(), "Child", {"dropped at once"});
    // The value set on the first root must not be seen through the second connection.
    SetProperty(first->Root(), "Tag", "first");
    EXPECT_TRUE(GetProperty(second->Root(), "Tag").IsEmpty()) << "each connection has its own root";
    second->Close();
    ASSERT_TRUE(probe.AwaitLiveObjects(2)); // the first root and its child
    // The child is still referenced by kept, yet its server object goes with the connection. The
    // proxy stays valid to call and answers with an error.
    first.reset();
    ASSERT_TRUE(probe.AwaitLiveObjects(0));
    EXPECT_THROW(GetProperty(kept, "Name"), ERpcError) << "a proxy outliving its connection";
}

TEST_F(LoopbackTest, ServerErrorsArriveWithTheirMessage)
{
    auto client = Connect();
    const Variant root = client->Root();
    EXPECT_EQ(OleMessage([&] { CallMethod(root, "Fail", {"Row changed by another user"}); }),
              "Row changed by another user");
    EXPECT_EQ(OleMessage([&] { CallMethod(root, "FailPlain"); }), "plain failure");
    EXPECT_EQ(OleMessage([&] { CallMethod(root, "Nope"); }), "Unknown name: Nope");
    EXPECT_EQ(OleMessage([&] { CallMethod(root, "Echo"); }), "Wrong number of arguments for Echo: 0 given, 1 expected");
    // This node lives on the client's side and has no id on the server, so it cannot be sent as an
    // argument.
    const DispatchRef local = std::make_shared<Node>(probe, "local");
    EXPECT_NE(OleMessage([&] { CallMethod(root, "Echo", {local}); }).find("Only objects of the server"),
              std::string::npos);
    // The failures above are answers to single calls and must leave the connection usable.
    EXPECT_EQ(CallMethod(root, "Echo", {"still serving"}).AsString(), "still serving");
    std::lock_guard lock(logMutex);
    // Exactly one line: the failed call is logged, and not a second time on its way out.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line) {
                                return line.find("Nope failed: EOleError: Unknown name: Nope") != std::string::npos;
                            }),
              1);
}

TEST_F(LoopbackTest, MessagesAboveTheFrameLimitAreRefusedOnEitherSide)
{
    auto client = Connect();
    const Variant root = client->Root();
    // The request is small but its answer passes 65536 bytes, so the server has to replace it with
    // an error answer.
    const std::string answer = OleMessage([&] { CallMethod(root, "Big", {100'000}); });
    EXPECT_NE(answer.find("exceeds the frame limit of 65536 bytes"), std::string::npos) << answer;
    // Here the request itself is too large and is refused with an ERpcError; the next call shows
    // that the connection survived it.
    EXPECT_THROW(CallMethod(root, "Echo", {std::string(100'000, 'r')}), ERpcError);
    EXPECT_EQ(CallMethod(root, "Big", {60'000}).AsString().size(), 60'000u) << "both sides go on";
    // An error text that would not fit is cut, never left unanswered.
    EXPECT_EQ(OleMessage([&] { CallMethod(root, "FailLong", {100'000}); }), std::string(32 * 1024, 'e'));
    EXPECT_EQ(CallMethod(root, "Echo", {1}).AsInt(), 1);
}

TEST_F(LoopbackTest, RawRequestsForUnknownObjectsAndMalformedMessagesGetErrorAnswers)
{
    auto socket = RawSocket();
    // Id 99 was not handed out on this connection. The answer must still carry the request's own
    // id, 41, so that a client can match it.
    WriteRaw(socket, RawRequest(41, 99, "Echo", {1}));
    RpcAnswer answer = RawAnswer(ReadRawFrame(socket));
    EXPECT_EQ(answer.Id, 41u);
    EXPECT_TRUE(answer.Failed);
    EXPECT_EQ(answer.ErrorMessage, "Unknown object id 99");

    // A well-formed frame around bytes that are not a message. The answer carries id 0 in place of
    // a request id.
    WriteRaw(socket, EncodeFrame(std::string("\x93\x00\x01", 3)));
    answer = RawAnswer(ReadRawFrame(socket));
    EXPECT_EQ(answer.Id, 0u);
    EXPECT_NE(answer.ErrorMessage.find("Malformed message"), std::string::npos) << answer.ErrorMessage;

    // The frames were intact, so the connection goes on.
    WriteRaw(socket, RawRequest(42, kRootObjectId, "Echo", {"after"}));
    answer = RawAnswer(ReadRawFrame(socket));
    EXPECT_EQ(answer.Id, 42u);
    EXPECT_EQ(answer.Result, Variant("after"));
}

TEST_F(LoopbackTest, BrokenFramingIsAnsweredAndTheConnectionClosed)
{
    // The lengths are given explicitly because these strings contain zero bytes. The last header
    // announces an empty frame, which the framing forbids.
    const std::string streams[] = {
        std::string("\xff\xff\xff\xff", 4), // far above the limit, never allocated
        std::string("\x00\x01\x00\x01", 4), // 65 537: just above this server's limit
        std::string("\x00\x00\x00\x00", 4),
    };
    for (const std::string& stream : streams) {
        auto socket = RawSocket();
        WriteRaw(socket, stream);
        const RpcAnswer answer = RawAnswer(ReadRawFrame(socket));
        EXPECT_EQ(answer.Id, 0u);
        EXPECT_TRUE(answer.Failed);
        // Unlike a malformed message in an intact frame, a bad length leaves no way to find where
        // the next frame starts, so the connection has to end.
        EXPECT_EQ(ReadRawFrame(socket), "") << "closed after the answer";
    }
    {
        auto socket = RawSocket();
        // The header announces 4096 bytes (0x1000) and 7 follow.
        WriteRaw(socket, std::string("\x00\x00\x10\x00partial", 11)); // then hang up mid-frame
    }
    auto client = Connect();
    EXPECT_EQ(CallMethod(client->Root(), "Echo", {7}).AsInt(), 7);
    // Just the client's own root is left: the roots of the raw connections must be gone, including
    // the one cut off mid-frame.
    ASSERT_TRUE(probe.AwaitLiveObjects(1));
}

TEST_F(LoopbackTest, ClientVanishingInTheMiddleOfACallLeavesTheServerServing)
{
    {
        auto socket = RawSocket();
        WriteRaw(socket, RawRequest(1, kRootObjectId, "Wait"));
        // Resetting before the method has begun would test a dropped request instead of a call in
        // progress.
        ASSERT_TRUE(probe.AwaitEntered(1));
        // Reset instead of an orderly close: the answer will meet a dead socket.
        socket.set_option(asio::socket_base::linger(true, 0));
        socket.close();
    }
    // The gate stays open from here on, so the second client's Wait returns without being held.
    probe.OpenGate();
    ASSERT_TRUE(probe.AwaitLiveObjects(0));
    auto client = Connect();
    EXPECT_EQ(CallMethod(client->Root(), "Wait").AsString(), "released");
}

TEST_F(LoopbackTest, LoginsInProgressHoldUpNoConnectionThatLoggedIn)
{
    RpcServerSettings settings;
    settings.Threads = 1; // every connection shares the one loop
    settings.LoginThreads = 2;
    Restart(settings, [this](const std::string&) { return std::make_shared<GatedNode>(probe); });
    RpcClientSettings quick = ClientSettings();
    quick.CallTimeout = std::chrono::seconds(5); // held up, the user's calls would time out
    auto user = Connect(quick);
    ASSERT_TRUE(CallMethod(user->Root(), "Login", {"right"}).AsBoolean());
    std::vector<asio::ip::tcp::socket> guessers;
    // One guesser more than there are login threads: two are held at the gate and the third has to
    // wait its turn, which is why the test awaits 2 entries and not 3.
    for (int i = 0; i < 3; ++i) {
        guessers.push_back(RawSocket());
        WriteRaw(guessers.back(), RawRequest(1, kRootObjectId, "Login", {"wait"}));
    }
    ASSERT_TRUE(probe.AwaitEntered(2));
    // Both login threads are now blocked, so an answer shows that the single loop is not waiting
    // for them.
    EXPECT_EQ(CallMethod(user->Root(), "Echo", {7}).AsInt(), 7);
    // A guesser that hangs up while its check runs leaves its call to finish alone.
    guessers.front().set_option(asio::socket_base::linger(true, 0));
    guessers.front().close();

    probe.OpenGate();
    // The remaining two are answered after the gate opens: the calls succeed, with false as their
    // result.
    for (std::size_t i = 1; i < guessers.size(); ++i) {
        const RpcAnswer answer = RawAnswer(ReadRawFrame(guessers[i]));
        EXPECT_FALSE(answer.Failed) << answer.ErrorMessage;
        EXPECT_FALSE(answer.Result.AsBoolean());
    }
    EXPECT_EQ(CallMethod(user->Root(), "Echo", {8}).AsInt(), 8);
    // The sockets and the user's client must be closed first, since an open connection keeps its
    // root alive.
    guessers.clear();
    user.reset();
    ASSERT_TRUE(probe.AwaitLiveObjects(0));
}

// Two loops; a short connection comes and goes between two long ones. Taken
// in turn, the second long one would share the first's loop, held up by its
// call, while the other loop stood idle.
TEST_F(LoopbackTest, ANewConnectionGoesToTheLoopThatServesTheFewest)
{
    RpcServerSettings settings;
    settings.Threads = 2;
    Restart(settings);
    auto busy = Connect();
    // The call blocks until the gate opens, so it needs a thread of its own. The lambda holds the
    // root by value, while busy has to stay alive until the join.
    std::thread held([root = busy->Root()] { CallMethod(root, "Wait"); });
    ASSERT_TRUE(probe.AwaitEntered(1));
    RpcClientSettings quick = ClientSettings();
    quick.CallTimeout = std::chrono::seconds(5); // held up, a call would time out
    // An ERpcError is turned into a test failure here so that the gate is still opened and the
    // held thread joined.
    try {
        {
            auto brief = Connect(quick);
            EXPECT_EQ(CallMethod(brief->Root(), "Echo", {1}).AsInt(), 1);
        }
        // Waits until the brief connection's root is gone and busy's is the one left. The loops
        // then serve one and no connection, and the next client has to land on the idle one.
        ASSERT_TRUE(probe.AwaitLiveObjects(1));
        auto user = Connect(quick);
        EXPECT_EQ(CallMethod(user->Root(), "Echo", {7}).AsInt(), 7);
    } catch (const ERpcError& e) {
        ADD_FAILURE() << e.Message();
    }
    probe.OpenGate();
    held.join();
}

TEST_F(LoopbackTest, ManyClientsAtOnce)
{
    constexpr int kClients = 32;
    constexpr int kCalls = 25;
    std::vector<std::thread> threads;
    // Sized before the threads start and written by each thread at its own index alone, so it
    // needs no lock.
    std::vector<int> good(kClients, 0);
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] {
            auto client = Connect();
            const Variant root = client->Root();
            SetProperty(root, "Tag", c);
            for (int i = 0; i < kCalls; ++i) {
                // The echoed pair names client and call, so an answer delivered to the wrong
                // caller does not count.
                const Variant answer = CallMethod(root, "Echo", {Variant::ArrayOf({c, i})});
                // The comparison adds 1 or 0, so a client is good at 25. Reading Tag back also
                // shows that no other client wrote to this root.
                good[c] += answer == Variant::ArrayOf({c, i}) && GetProperty(root, "Tag").AsInt() == c;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int c = 0; c < kClients; ++c)
        EXPECT_EQ(good[c], kCalls) << "client " << c;
    // Each client is destroyed at the end of its thread, so the server's count has to fall to
    // zero.
    ASSERT_TRUE(probe.AwaitLiveObjects(0));
}

TEST_F(LoopbackTest, CallTimeOutRaisesAndTheLateAnswerIsSkipped)
{
    RpcClientSettings settings = ClientSettings();
    // The gate is closed, so Wait cannot answer within the 200 ms.
    settings.CallTimeout = std::chrono::milliseconds(200);
    auto client = Connect(settings);
    const Variant root = client->Root();
    try {
        CallMethod(root, "Wait");
        ADD_FAILURE() << "no time-out";
    } catch (const ERpcError& e) {
        EXPECT_NE(e.Message().find("within the call time-out of 200 ms"), std::string::npos) << e.Message();
    }
    // The server method is still running although its caller has given up; opening the gate lets
    // it send the late answer.
    ASSERT_TRUE(probe.AwaitEntered(1));
    probe.OpenGate();
    EXPECT_TRUE(client->Connected());
    // The late answer "released" may arrive ahead of this one and must not be taken for it.
    EXPECT_EQ(CallMethod(root, "Echo", {"next"}).AsString(), "next");
}

// Every call moves the connection's deadline on; the server's timer may wake
// for a deadline already moved past, and must then wait on for the one that
// holds, and close the connection only once that has passed.
TEST_F(LoopbackTest, AConnectionLivesUntilItsLatestDeadlinePasses)
{
    using std::chrono::milliseconds;
    RpcServerSettings settings;
    // The idle limit of 600 ms is longer than a single pause of 350 ms but shorter than the three
    // together, 1050 ms. The connection therefore survives the loop only if each call renews its
    // deadline.
    settings.FirstCallTimeout = milliseconds(200);
    settings.FrameTimeout = milliseconds(200);
    settings.IdleTimeout = milliseconds(600);
    Restart(settings);
    auto client = Connect();
    const Variant root = client->Root();
    EXPECT_EQ(CallMethod(root, "Echo", {0}).AsInt(), 0);
    // Each pause outlasts the first call's and a frame's time-out, not the idle one.
    for (int i = 1; i <= 3; ++i) {
        std::this_thread::sleep_for(milliseconds(350));
        EXPECT_EQ(CallMethod(root, "Echo", {i}).AsInt(), i) << "after pause " << i;
    }
    // Longer than the 600 ms idle limit, with room to spare for the server's timer, so the next
    // call meets a closed connection.
    std::this_thread::sleep_for(milliseconds(900));
    EXPECT_THROW(CallMethod(root, "Echo", {4}), ERpcError);
    std::lock_guard lock(logMutex);
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line) { return line.find("idle for 600 ms") != std::string::npos; }),
              1);
}

TEST_F(LoopbackTest, StoppedServerIsALostConnection)
{
    auto client = Connect();
    const Variant root = client->Root();
    EXPECT_EQ(CallMethod(root, "Echo", {1}).AsInt(), 1);
    server->Stop();
    // Read without waiting: by the time Stop returns, the objects of the connections must already
    // be released.
    EXPECT_EQ(probe.LiveObjects(), 0);
    try {
        CallMethod(root, "Echo", {2});
        ADD_FAILURE() << "call after stop";
    } catch (const ERpcError& e) {
        EXPECT_NE(e.Message().find("lost"), std::string::npos) << e.Message();
    }
    // The failed call has marked the client as disconnected, and from then on both Root and old
    // proxies raise an error.
    EXPECT_FALSE(client->Connected());
    EXPECT_THROW(client->Root(), ERpcError);
    EXPECT_THROW(CallMethod(root, "Echo", {3}), ERpcError);
}

TEST_F(LoopbackTest, ConnectFailuresNameTheServer)
{
    // Read while the server is still running; stopping it frees the port, so the connection
    // attempt finds no listener there.
    const std::uint16_t port = server->Port();
    server->Stop();
    RpcClient client;
    try {
        client.Connect("127.0.0.1", port);
        ADD_FAILURE() << "connected to a stopped server";
    } catch (const ERpcError& e) {
        EXPECT_NE(e.Message().find("Cannot connect to 127.0.0.1:" + std::to_string(port)), std::string::npos)
            << e.Message();
    }
    EXPECT_FALSE(client.Connected());
    EXPECT_THROW(client.Root(), ERpcError);
    EXPECT_NE(OleMessage([&] { client.Connect("", 211); }).find("no server address given"), std::string::npos);
}

TEST_F(LoopbackTest, ConnectionsBeyondTheLimitAreRefusedWithTheReason)
{
    RpcServerSettings settings;
    settings.MaxConnections = 2;
    Restart(settings);
    auto first = Connect();
    auto second = Connect();
    // An answered call shows that the server has taken the connection in, so both places are
    // filled before the third client arrives.
    CallMethod(first->Root(), "Echo", {1});
    CallMethod(second->Root(), "Echo", {2});
    // Connecting still succeeds here; the reason for the refusal reaches the client with its first
    // use.
    auto third = Connect();
    EXPECT_NE(OleMessage([&] { CallMethod(third->Root(), "Echo", {3}); }).find("Too many connections"),
              std::string::npos);
    first.reset();
    // The freed place counts once the server has noticed the close. One live root, the second
    // client's, is the sign for that.
    ASSERT_TRUE(probe.AwaitLiveObjects(1));
    auto fourth = Connect();
    EXPECT_EQ(CallMethod(fourth->Root(), "Echo", {4}).AsInt(), 4);
}

TEST_F(LoopbackTest, RootThatCannotBeCreatedIsReportedToTheClient)
{
    // The factory's error is caught on the server's side and passed on as text, so the client sees
    // it when it uses the root rather than when it connects.
    Restart(RpcServerSettings(), [](const std::string&) -> DispatchRef { throw EDatabaseError("database server db1 unreachable"); });
    auto client = Connect();
    const std::string message = OleMessage([&] { CallMethod(client->Root(), "Echo", {1}); });
    EXPECT_NE(message.find("could not be created: database server db1 unreachable"), std::string::npos) << message;
    EXPECT_FALSE(client->Connected());
}

TEST_F(LoopbackTest, ClassBrokerCreatesOnlyTheClassesItServes)
{
    // Registered in this very process, so a broker that fell back on the program's class registry
    // would create it. It must answer as for an unknown class.
    RegisterOleClass("Local.Only", [this] { return std::make_shared<Node>(probe, "local"); });
    Restart(RpcServerSettings(), [this](const std::string&) {
        return std::make_shared<RpcClassBroker>(std::map<std::string, RpcClassBroker::Factory>{
            {"APPSV08S.Class1", [this] { return std::make_shared<Node>(probe, "application server"); }},
            {"PickListS.Class1", [this] { return std::make_shared<Node>(probe, "lookup server"); }},
        });
    });
    auto client = Connect();
    // The spelling differs in case from the broker's entry and still has to find it.
    EXPECT_EQ(GetProperty(client->CreateObject("AppSV08S.Class1"), "Name").AsString(), "application server");
    EXPECT_EQ(GetProperty(client->CreateObject("PickListS.Class1"), "Name").AsString(), "lookup server");
    EXPECT_EQ(OleMessage([&] { client->CreateObject("Local.Only"); }), "Invalid class string: Local.Only");
    // The registered factory captures this fixture and must not outlive the test.
    UnregisterOleClass("Local.Only");
}

TEST(RpcClient, ConnectTimeOutWhenTheServerNeverAccepts)
{
    // A listener whose accept queue is full lets new connection attempts hang.
    asio::io_context io;
    asio::ip::tcp::acceptor listener(io, {asio::ip::make_address("127.0.0.1"), 0});
    listener.listen(0);
    std::vector<asio::ip::tcp::socket> queued;
    // A backlog of 0 may still admit a connection or so, hence several attempts to fill the queue
    // before the client under test comes.
    for (int i = 0; i < 4; ++i) {
        // Started here, never completed: io is not run.
        queued.emplace_back(io);
        queued.back().async_connect(listener.local_endpoint(), [](asio::error_code) {});
    }
    RpcClientSettings settings;
    // Short enough for a quick test; the attempt gets no refusal to end it, so the time-out has
    // to.
    settings.ConnectTimeout = std::chrono::milliseconds(300);
    RpcClient client(settings);
    try {
        client.Connect("127.0.0.1", listener.local_endpoint().port());
        ADD_FAILURE() << "connected";
    } catch (const ERpcError& e) {
        EXPECT_NE(e.Message().find("no answer within the connect time-out"), std::string::npos) << e.Message();
    }
}

TEST(RpcServer, RefusesAnAddressItCannotListenOn)
{
    RpcServerSettings settings;
    settings.Address = "not-an-address";
    // The constructor accepts the address as it is; the error comes from Start, before a
    // connection could ask the factory for a root.
    RpcServer server(settings, [](const std::string&) { return DispatchRef(); });
    EXPECT_THROW(server.Start(), ERpcError);
}
