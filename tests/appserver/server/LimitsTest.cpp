// The daemon's limits, each broken by a client over a real socket: the
// offending connection is closed with its reason in the log, the daemon's
// memory stays bounded, and every other client is served.
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/RawSocket.h"
#include "tests/appserver/server/ServerClient.h"

#include "platform/automation/OleCall.h"
#include "platform/automation/RpcClient.h"
#include "platform/automation/RpcSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <signal.h>
#include <sstream>
#include <thread>

namespace appsv::testing {
namespace {

using plat::CallMethod;
using plat::Variant;

// Frames are built to fit just inside this size, so that they pass the check on length and reach
// the check on what their values would take in memory.
constexpr std::size_t kFrameLimit = 16 * 1024 * 1024;

// A value of /proc/PID/status ("VmHWM", "Threads"), in its own unit (kB for sizes).
long ProcStatus(int pid, const std::string& name)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // stol skips the blanks after the colon and stops at the unit, so "VmHWM:  5120 kB" gives
    // 5120. A process that is gone or a name that is not listed gives -1.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name + ":"))
            return std::stol(line.substr(name.size() + 1));
    return -1;
}

// One type byte and the value with its highest byte first: type 0xdd with 3 gives dd 00 00 00 03,
// a MessagePack array header for three elements.
std::string Big32(std::uint8_t type, std::uint32_t value)
{
    return std::string{static_cast<char>(type), static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
}

// [0, 1, "Invoke", [1, "CreateObject", 0, [<args>], []]]: a request to the root, before any login.
std::string RootRequest(const std::string& args)
{
    // Pieces that contain a zero byte are built with an explicit length, because a plain literal
    // would end there. The args must already be a complete encoded array; nothing here wraps them.
    return std::string("\x94\x00\x01\xa6", 4) + "Invoke" + std::string("\x95\x01\xac", 3) + "CreateObject"
           + std::string(1, '\0') + args + "\x90";
}

// One argument: an array of as many copies of `element` as fill a frame at the limit.
std::string FilledFrame(const std::string& element)
{
    // The two fives are the array headers written by Big32 below. The empty request takes 27
    // bytes, which leaves 16777216 - 27 - 10 = 16777179: that many one-byte elements, or 8388589
    // of two bytes.
    const std::size_t room = kFrameLimit - RootRequest("").size() - 5 - 5;
    const std::size_t count = room / element.size();
    std::string items = element;
    // Doubles the text until it is long enough, which takes a few dozen steps instead of millions
    // of appends. The last step is cut to the exact size; both lengths are multiples of the
    // element's, so no element is split.
    while (items.size() < count * element.size())
        items += items.substr(0, std::min(items.size(), count * element.size() - items.size()));
    return Frame(RootRequest(Big32(0xdd, 1) + Big32(0xdd, static_cast<std::uint32_t>(count)) + items));
}

// Tries at least once, then every 50 ms. The bound is checked only between attempts, so a slow
// attempt can run past it.
bool Waits(const std::function<bool()>& ready, std::chrono::seconds bound)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The parameter chooses the backend: false for SQLite, true for PostgreSQL.
class LimitsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // Made here and not as a plain member, so that a machine without PostgreSQL skips the
        // test. The daemon is left to Start, because the tests need different options.
        m_backend = std::make_unique<BackendInstallation>(GetParam());
        if (!m_backend->Ready())
            GTEST_SKIP() << m_backend->Reason();
    }
    void TearDown() override
    {
        // The daemon must exit first, since it works on the folder and the database that the
        // backend removes.
        m_daemon.reset();
        m_backend.reset();
    }

    DemoInstallation& Install() { return m_backend->Install(); }

    // Deadlines short enough for a test, in [Remoting] of PivotraS.ini.
    void ShortDeadlines()
    {
        // Call it before Start, so that the daemon finds the settings when it starts. Both values
        // are in seconds.
        std::ofstream(Install().ServerPath() + "PivotraS.ini", std::ios::app)
            << "\n[Remoting]\nFirstCallTimeout=1\nFrameTimeout=1\n";
    }

    // The ASAN_OPTIONS entry has an effect only in a build with the address sanitizer, which
    // otherwise holds freed blocks back for a while.
    void Start(std::vector<std::string> options = {}, std::vector<std::string> launcher = {})
    {
        // Freed memory goes back at once, so that the peak counts what is live.
        m_daemon = std::make_unique<Daemon>(std::move(options), std::vector<std::string>{"ASAN_OPTIONS=quarantine_size_mb=0"},
                                            std::move(launcher));
    }

    int Port() const { return m_daemon->Port(); }

    // A logged-in client fetches the record.
    void ExpectServing()
    {
        ServerClient client(Port(), "ADMIN");
        ASSERT_EQ(client.Connect(), 0);
        client.Main().Open();
        EXPECT_EQ(client.Main().RecordCount(), 1);
    }

    // Connected but not logged in. The connection lasts as long as the returned client.
    std::unique_ptr<plat::RpcClient> Raw()
    {
        auto client = std::make_unique<plat::RpcClient>();
        client->Connect("127.0.0.1", static_cast<std::uint16_t>(Port()));
        return client;
    }

    std::string Log()
    {
        std::string log;
        for (const auto& entry : std::filesystem::directory_iterator(Install().ServerPath() + "Log")) {
            std::stringstream text;
            text << std::ifstream(entry.path()).rdbuf();
            log += text.str();
        }
        return log;
    }

    std::unique_ptr<BackendInstallation> m_backend;
    std::unique_ptr<Daemon> m_daemon;
};

TEST_P(LimitsTest, HostileFramesCostAtMostFourTimesTheirSizeAndCloseOnlyTheirConnection)
{
    Start();
    // Serving one client first puts the memory of a normal login and fetch into the starting
    // figure, so that it is not charged to the hostile frames.
    ExpectServing();
    // VmHWM is the highest resident size so far and does not fall when memory is freed, so one
    // reading at the end catches a short peak.
    const long before = ProcStatus(m_daemon->Pid(), "VmHWM");
    struct Shape {
        const char* label;
        std::string frame;
        const char* answer;
        bool closes; // a limit, not a malformed message
    };
    // One argument made of a hundred arrays, each inside the last, around the number 1. The
    // encoding is valid; only its depth is refused.
    std::string deep = Big32(0xdd, 1);
    for (int i = 0; i < 100; ++i)
        deep += "\x91";
    deep += "\x01";
    // The first four are valid messages whose tiny elements grow when decoded. The last claims
    // 4294967295 elements and carries one byte, so the count has to be checked against the message
    // before any space is reserved. Where closes is false, the test simply does not look at
    // whether the connection stays open.
    const Shape shapes[] = {
        {"nils", FilledFrame("\xc0"), "would take more than", true},
        {"empty arrays", FilledFrame("\x90"), "would take more than", true},
        {"empty maps", FilledFrame("\x80"), "would take more than", true},
        {"short texts", FilledFrame("\xa1x"), "would take more than", true},
        {"deep nesting", Frame(RootRequest(deep)), "nested deeper than", false},
        {"a huge count", Frame(RootRequest(Big32(0xdd, 1) + Big32(0xdd, 0xffffffff) + "\xc0")),
         "exceeds the message size", false},
    };
    for (const Shape& shape : shapes) {
        RawSocket hostile(Port());
        ASSERT_TRUE(hostile.Send(shape.frame)) << shape.label;
        const std::string answer = hostile.ReadSome();
        EXPECT_NE(answer.find(shape.answer), std::string::npos) << shape.label << ": " << answer;
        if (shape.closes) {
            EXPECT_TRUE(hostile.ClosedByServer()) << shape.label;
        }
    }
    // The bound below is in kB: 4 * 16384 + 49152 = 114688. The frames are sent one after another,
    // so their costs should not add up.
    const long peakKb = ProcStatus(m_daemon->Pid(), "VmHWM");
    // Four frames' worth, and room for the sanitizer's shadow and the allocator.
    EXPECT_LE(peakKb - before, static_cast<long>(4 * kFrameLimit / 1024 + 48 * 1024))
        << "peak " << peakKb << " kB, " << before << " kB before";
    ExpectServing();
    EXPECT_NE(Log().find("connection closed: Message refused: its values would take more than"), std::string::npos);
}

TEST_P(LimitsTest, ObjectsOfOneConnectionAreCappedTighterBeforeItsLogin)
{
    Start();
    struct Case {
        bool login;
        std::size_t held; // objects besides the root (and the host object that logs in)
        const char* logged;
    };
    // The root object counts too: 1 + 7 = 8 before a login. After it the host object that logged
    // in also counts: 1 + 1 + 1022 = 1024.
    const Case cases[] = {
        {false, 7, "connection closed: The connection holds 8 objects"},
        {true, 1022, "connection closed: The connection holds 1024 objects"},
    };
    for (const Case& c : cases) {
        auto client = Raw();
        Variant host; // held to the end: the count below is what the table holds besides it
        if (c.login) {
            host = client->CreateObject("APPSV08S.HostServices");
            Variant ticket;
            ASSERT_EQ(CallMethod(host, "Login", {"ADMIN", "DEMO01", kAdminPassword, Variant::Ref(ticket)}).AsInt(), 0);
        }
        std::vector<Variant> held;
        std::string refusal;
        // Goes past the larger cap of 1024, so the loop ends even if no refusal comes, and the
        // check on the text then fails.
        for (int i = 0; i < 1100 && refusal.empty(); ++i) {
            try {
                held.push_back(client->CreateObject("APPSV08S.HostServices"));
            } catch (const plat::EOleError& e) {
                refusal = e.Message();
            }
        }
        EXPECT_NE(refusal.find("objects, the most the server allows"), std::string::npos) << refusal;
        EXPECT_EQ(held.size(), c.held);
        // The refusal also closed the connection, so the next request fails as a broken
        // connection.
        EXPECT_THROW(client->CreateObject("APPSV08S.HostServices"), plat::ERpcError);
        EXPECT_NE(Log().find(c.logged), std::string::npos) << c.logged;
    }
    ExpectServing();
}

TEST_P(LimitsTest, BeforeALoginOnlyTheLoginsCallsAreServed)
{
    Start();
    struct Case {
        const char* progId;
        const char* member;
        std::vector<Variant> args;
    };
    // Creating these objects is allowed without a login; the refusal comes with the first call on
    // them.
    const Case refused[] = {
        {"APPSV08S.HostServices", "GetSysInfo", {"DEMO01"}},
        {"APPSV08S.HostServices", "LookupRows", {"INVMB", 1, "", 10}},
        {"APPSV08S.Class1", "AS_GetRecords", {"pvdMain", -1, 0, 0, "", Variant(), Variant()}},
        {"APPSV08S.Class1", "WhatIs", {"SQLTYPE"}},
        {"PickListS.Class1", "LookupRows", {"INVMB", 1, "", 10}},
    };
    // Each case needs a new connection, because the refusal closes the one it happened on.
    for (const Case& c : refused) {
        auto client = Raw();
        const Variant object = client->CreateObject(c.progId);
        try {
            std::vector<Variant> args = c.args;
            CallMethod(object, c.member, args);
            ADD_FAILURE() << c.member << " was served before a login";
        } catch (const plat::EOleError& e) {
            EXPECT_NE(e.Message().find("the connection has not logged in"), std::string::npos) << e.Message();
        }
        EXPECT_THROW(client->CreateObject(c.progId), plat::ERpcError) << c.member << ": the connection stays open";
    }
    // The login's own calls are served, and after it everything else.
    auto client = Raw();
    const Variant host = client->CreateObject("APPSV08S.HostServices");
    EXPECT_NO_THROW(CallMethod(host, "GetMessage", {"E", "000015"}));
    Variant ticket;
    ASSERT_EQ(CallMethod(host, "Login", {"ADMIN", "DEMO01", kAdminPassword, Variant::Ref(ticket)}).AsInt(), 0);
    EXPECT_TRUE(CallMethod(host, "GetSysInfo", {"DEMO01"}).IsArray());
    EXPECT_NE(Log().find("connection closed: GetSysInfo refused: the connection has not logged in"),
              std::string::npos);
}

TEST_P(LimitsTest, SilentHalfSentAndIdleConnectionsAreClosedByTheirDeadlines)
{
    ShortDeadlines();
    Start({"--idle-timeout", "2"});
    RawSocket silent(Port());
    RawSocket halfSent(Port());
    // The prefix announces 0x64 = 100 bytes and seven arrive, so the frame stays incomplete. This
    // runs into the frame deadline, while the socket above, which sends nothing, runs into the one
    // for the first call.
    halfSent.Send(std::string("\x00\x00\x00\x64partial", 11));
    auto idle = Raw();
    const Variant host = idle->CreateObject("APPSV08S.HostServices");
    Variant ticket;
    // With its calls made in time, this connection is past the first-call deadline, and only the
    // idle timeout can close it.
    ASSERT_EQ(CallMethod(host, "Login", {"ADMIN", "DEMO01", kAdminPassword, Variant::Ref(ticket)}).AsInt(), 0);

    EXPECT_TRUE(silent.ClosedByServer());
    EXPECT_TRUE(halfSent.ClosedByServer());
    ExpectServing();
    // Longer than the idle timeout of 2 s. ExpectServing used a connection of its own and so did
    // not keep this one busy.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_THROW(CallMethod(host, "GetSysInfo", {"DEMO01"}), plat::ERpcError);
    const std::string log = Log();
    for (const char* reason : {"connection closed: no call within 1 s of connecting",
                               "connection closed: a frame was not completed within 1 s",
                               "connection closed: idle for 2 s"})
        EXPECT_NE(log.find(reason), std::string::npos) << reason << "\n" << log;
}

TEST_P(LimitsTest, SilentSocketsHoldTheirSlotsOnlyUntilTheFirstCallDeadline)
{
    ShortDeadlines();
    Start({"--max-connections", "20"});
    std::vector<std::unique_ptr<RawSocket>> silent;
    // As many sockets as the daemon has slots, so a new client is turned away until some of them
    // are closed.
    for (int i = 0; i < 20; ++i)
        silent.push_back(std::make_unique<RawSocket>(Port()));
    // A refused connection throws and is simply tried again. A failed assertion inside
    // ExpectServing leaves only that helper, so HasFailure is asked as well; such a failure stays
    // recorded and fails the test even if a later attempt succeeds.
    ASSERT_TRUE(Waits([&] {
        try {
            ExpectServing();
            return !::testing::Test::HasFailure();
        } catch (const plat::EOleError&) {
            return false; // refused while the silent ones hold every slot
        }
    }, std::chrono::seconds(10)));
    for (auto& socket : silent)
        EXPECT_TRUE(socket->ClosedByServer());
}

TEST_P(LimitsTest, AThousandConnectionsHoldAFewThreads)
{
    Start({"--max-connections", "1100", "--threads", "4"});
    ExpectServing();
    // Counted after one client was served, so threads started on first use are already included.
    const long threads = ProcStatus(m_daemon->Pid(), "Threads");
    std::vector<std::unique_ptr<plat::RpcClient>> clients;
    for (int i = 0; i < 1000; ++i) {
        clients.push_back(Raw());
        // Each connection makes a real call, so the daemon has handled it and not merely accepted
        // it.
        EXPECT_TRUE(clients.back()->CreateObject("APPSV08S.HostServices").IsDispatch());
    }
    // Equality is intended: one thread per connection would add a thousand.
    EXPECT_EQ(ProcStatus(m_daemon->Pid(), "Threads"), threads);
    ExpectServing();
}

TEST_P(LimitsTest, WithoutDescriptorsConnectionsAreRefusedAndTheDaemonGoesOn)
{
    // Each server thread's event loop holds three descriptors of its own.
    Start({"--max-connections", "500", "--threads", "4"}, {"/usr/bin/prlimit", "--nofile=80:80", "--"});
    std::vector<std::unique_ptr<RawSocket>> sockets;
    // A hundred sockets against 80 descriptors, with 500 connections allowed, so the descriptors
    // run out before the connection limit is reached.
    for (int i = 0; i < 100; ++i)
        sockets.push_back(std::make_unique<RawSocket>(Port()));
    std::size_t refused = 0;
    // An unknown class name makes the daemon answer accepted connections too, so the reads below
    // have something to return for them. The literal is split before "Bogus" because B is a
    // hexadecimal digit and would be taken into the escape.
    for (auto& socket : sockets) {
        // A refused connection is told why and hung up on; an accepted one waits for its call.
        socket->Send(Frame(RootRequest("\x91\xa5" "Bogus")));
    }
    for (auto& socket : sockets)
        refused += socket->ReadSome().find("no file descriptor left") != std::string::npos ? 1 : 0;
    // The exact number is left open, since the daemon's own files and event loops also use
    // descriptors.
    EXPECT_GT(refused, 0u);
    // Signal 0 delivers nothing; it only asks whether the process exists.
    EXPECT_EQ(kill(m_daemon->Pid(), 0), 0);
    // Closing the sockets lets the daemon free their descriptors. It notices this in its own time,
    // hence the repeated attempts that follow.
    sockets.clear();
    ASSERT_TRUE(Waits([&] {
        try {
            ExpectServing();
            return !::testing::Test::HasFailure();
        } catch (const plat::EOleError&) {
            return false;
        }
    }, std::chrono::seconds(10)));
    EXPECT_NE(Log().find("Connection refused: the server has no file descriptor left"), std::string::npos);
}

// Runs each test once per backend and ends its name with the backend instead of an index, as in
// "AThousandConnectionsHoldAFewThreads/SQLite".
INSTANTIATE_TEST_SUITE_P(Backends, LimitsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "PostgreSQL" : "SQLite");
                         });

} // namespace
} // namespace appsv::testing
