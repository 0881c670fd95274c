#include "LoopbackFixture.h"

#include "platform/automation/RpcFrame.h"
#include "platform/core/Exception.h"

#include <stdexcept>

#include <sys/socket.h>
#include <sys/time.h>

namespace plat::test {

namespace {

// Only a server that never gets there waits this long.
constexpr auto kHangGuard = std::chrono::seconds(30);

} // namespace

void ServerProbe::ObjectCreated()
{
    std::lock_guard lock(m_mutex);
    ++m_live;
    m_changed.notify_all();
}

void ServerProbe::ObjectDestroyed()
{
    std::lock_guard lock(m_mutex);
    --m_live;
    m_changed.notify_all();
}

// Announces the arrival before blocking, so AwaitEntered can tell that a call is really being
// held. If the gate stays shut, the call goes on after 30 seconds.
void ServerProbe::WaitAtGate()
{
    std::unique_lock lock(m_mutex);
    ++m_entered;
    m_changed.notify_all();
    m_changed.wait_for(lock, kHangGuard, [this] { return m_gateOpen; });
}

void ServerProbe::OpenGate()
{
    std::lock_guard lock(m_mutex);
    m_gateOpen = true;
    m_changed.notify_all();
}

bool ServerProbe::AwaitEntered(int count)
{
    return Await([this, count] { return m_entered >= count; });
}

bool ServerProbe::AwaitLiveObjects(int count)
{
    // Live objects rise and fall, so the count must match exactly; arrivals at the gate are not
    // taken back on leaving, so there "at least" is enough.
    return Await([this, count] { return m_live == count; });
}

int ServerProbe::LiveObjects()
{
    std::lock_guard lock(m_mutex);
    return m_live;
}

// Answers false when the guard time runs out first. The condition is evaluated with m_mutex held,
// so it must not call a method that locks it again, such as LiveObjects().
bool ServerProbe::Await(const std::function<bool()>& ready)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, kHangGuard, ready);
}

Node::Node(ServerProbe& probe, std::string name)
    : m_probe(probe)
    , m_name(std::move(name))
{
    m_probe.ObjectCreated();
    DefineMethod("Echo", 1, [](Args& a) { return a[0].Deref(); });
    DefineProperty("Name", [this] { return Variant(m_name); });
    DefineProperty(
        "Tag", [this] { return m_tag; }, [this](const Variant& v) { m_tag = v; });
    DefineMethod("Child", 1, [this](Args& a) {
        return Variant(DispatchRef(std::make_shared<Node>(m_probe, a[0].Deref().AsString())));
    });
    // Hands out this very object, not a copy. That requires a shared_ptr owner, which make_shared
    // provides in Child and Restart.
    DefineProperty("Self", [this] { return Variant(shared_from_this()); });
    DefineMethod("NameOf", 1, [](Args& a) {
        std::vector<Variant> none;
        // Asks through Invoke, so the argument can be any dispatch object with a Name, not just a
        // Node.
        return a[0].Deref().AsDispatch()->Invoke("Name", DispatchKind::PropertyGet, none);
    });
    DefineMethod("Swap", 2, [](Args& a) {
        std::swap(a[0].Deref(), a[1].Deref());
        return Variant();
    });
    // The caller picks the length: Big with 70000 outgrows the fixture's frame limit of 64 * 1024
    // = 65536 bytes.
    DefineMethod("Big", 1, [](Args& a) { return Variant(std::string(a[0].Deref().AsInt(), 'b')); });
    DefineMethod("Fail", 1, [](Args& a) -> Variant { throw EDatabaseError(a[0].Deref().AsString()); });
    DefineMethod("FailLong", 1, [](Args& a) -> Variant { throw EOleError(std::string(a[0].Deref().AsInt(), 'e')); });
    DefineMethod("FailPlain", 0, [](Args&) -> Variant { throw std::runtime_error("plain failure"); });
    DefineMethod("Wait", 0, [this](Args&) {
        m_probe.WaitAtGate();
        return Variant("released");
    });
}

Node::~Node()
{
    m_probe.ObjectDestroyed();
}

void LoopbackTest::SetUp()
{
    RpcServerSettings settings;
    settings.MaxFrameSize = 64 * 1024;
    Restart(settings);
}

// Stops a running server before replacing it. Without a factory, the root is a new Node called
// "root" that reports to the fixture's probe.
void LoopbackTest::Restart(const RpcServerSettings& settings, RpcServer::RootFactory factory)
{
    if (server)
        server->Stop();
    if (!factory)
        factory = [this](const std::string&) { return std::make_shared<Node>(probe, "root"); };
    server = std::make_unique<RpcServer>(settings, std::move(factory), [this](const std::string& line) {
        std::lock_guard lock(logMutex);
        logLines.push_back(line);
    });
    server->Start();
}

void LoopbackTest::TearDown()
{
    // The gate opens first, or a call still held in Wait would linger until its 30 seconds were
    // over.
    probe.OpenGate();
    server->Stop();
}

RpcClientSettings LoopbackTest::ClientSettings() const
{
    RpcClientSettings settings;
    settings.MaxFrameSize = 64 * 1024;
    return settings;
}

std::unique_ptr<RpcClient> LoopbackTest::Connect(RpcClientSettings settings)
{
    auto client = std::make_unique<RpcClient>(settings);
    client->Connect("127.0.0.1", server->Port());
    return client;
}

asio::ip::tcp::socket LoopbackTest::RawSocket()
{
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), server->Port()});
    // A guard against a server that neither answers nor hangs up.
    timeval guard{30, 0};
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    return socket;
}

// TCP may deliver a frame in pieces, so chunks are fed to the decoder until one frame is complete.
// A closed connection, a timeout or another error gives an empty string.
std::string ReadRawFrame(asio::ip::tcp::socket& socket)
{
    RpcFrameDecoder decoder;
    std::string payload;
    char chunk[4096];
    while (!decoder.Next(payload)) {
        asio::error_code ec;
        const std::size_t received = socket.read_some(asio::buffer(chunk), ec);
        if (ec)
            return "";
        decoder.Feed(chunk, received);
    }
    return payload;
}

// Sends the bytes without adding a frame header, so the caller can also send malformed frames.
void WriteRaw(asio::ip::tcp::socket& socket, const std::string& bytes)
{
    asio::write(socket, asio::buffer(bytes));
}

} // namespace plat::test
