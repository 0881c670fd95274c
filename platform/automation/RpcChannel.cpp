/*
 * Makes blocking remote calls over one TCP connection, with TLS when a trust file is set, by
 * running asio operations one at a time under a deadline. Connect resolves, connects, handshakes
 * and creates the root proxy; Invoke sends queued releases and a request, and Await reads until
 * the matching answer comes. The call mutex serialises connecting, calling and closing, while the
 * proxy mutex guards the proxy map and the release queue. The proxy mutex may be taken under the
 * call mutex, never the other way round.
 */
#include "platform/automation/RpcChannel.h"

#include "platform/automation/RemoteDispatch.h"

#include <algorithm>
#include <array>

namespace plat {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

} // namespace

RpcChannel::RpcChannel(RpcClientSettings settings)
    : m_settings(settings)
    , m_decoder(settings.MaxFrameSize)
{
}

RpcChannel::~RpcChannel() = default;

// Makes an asynchronous operation blocking: starts it, runs the event loop until its handler sets
// done, and returns false if the deadline came first. ec and bytes are filled in either case.
template <typename Start, typename Cancel>
bool RpcChannel::RunUntil(Start start, Cancel cancel, Clock::time_point deadline, asio::error_code& ec,
                          std::size_t& bytes)
{
    bool done = false;
    start([&](asio::error_code result, std::size_t count) {
        ec = result;
        bytes = count;
        done = true;
    });
    // An io_context that ran out of work stays stopped, and would run nothing for the next
    // operation without restart.
    m_io.restart();
    while (!done && m_io.run_one_until(deadline) != 0) {
    }
    if (done)
        return true;
    // The handler refers to locals of this function and its callers, so returning before it ran
    // would leave it writing to dead variables. Cancelling makes the operation finish early, and
    // the loop waits for that.
    cancel();
    m_io.restart();
    while (!done)
        m_io.run_one();
    return false;
}

void RpcChannel::Connect(const std::string& host, std::uint16_t port)
{
    std::lock_guard lock(m_callMutex);
    m_peer = host + ":" + std::to_string(port);
    // The resolver would take an empty name for this machine.
    if (host.empty())
        throw ERpcError("Cannot connect to " + m_peer + ": no server address given");
    // One deadline covers resolving, connecting and the TLS handshake: of a 5000 ms time-out, 2000
    // ms spent on the name leave 3000 ms for the rest.
    const Clock::time_point deadline = Clock::now() + m_settings.ConnectTimeout;
    asio::ip::tcp::resolver resolver(m_io);
    asio::ip::tcp::resolver::results_type endpoints;
    asio::error_code ec;
    std::size_t unused = 0;
    bool inTime = RunUntil(
        [&](auto handler) {
            resolver.async_resolve(host, std::to_string(port),
                                   [&endpoints, handler](asio::error_code result, auto found) mutable {
                                       endpoints = found;
                                       handler(result, 0);
                                   });
        },
        [&resolver] { resolver.cancel(); }, deadline, ec, unused);
    if (!inTime)
        throw ERpcError("Cannot connect to " + m_peer + ": no address found within the connect time-out");
    if (ec)
        throw ERpcError("Cannot connect to " + m_peer + ": " + ec.message());
    inTime = RunUntil(
        [&](auto handler) {
            asio::async_connect(m_socket, endpoints,
                                [handler](asio::error_code result, const auto&) mutable { handler(result, 0); });
        },
        [this] { CancelSocket(); }, deadline, ec, unused);
    if (!inTime || ec) {
        CloseSocket();
        throw ERpcError("Cannot connect to " + m_peer + ": "
                        + (inTime ? ec.message() : std::string("no answer within the connect time-out")));
    }
    m_socket.set_option(asio::ip::tcp::no_delay(true), ec);
    Handshake(deadline);
    m_connected = true;
    // Channel and root proxy hold each other through shared pointers, so the channel must itself
    // be owned by one, and Close has to drop m_root to break the cycle.
    m_root = std::make_shared<RemoteDispatch>(shared_from_this(), kRootObjectId);
    std::lock_guard proxies(m_proxyMutex);
    m_proxies[kRootObjectId] = m_root;
}

void RpcChannel::Handshake(Clock::time_point deadline)
{
    if (m_settings.TlsTrustFile.empty())
        return;
    try {
        m_tlsContext = MakeTlsClientContext(m_settings.TlsTrustFile);
    } catch (const ERpcError& e) {
        CloseSocket();
        throw ERpcError("Cannot connect to " + m_peer + ": " + e.Message());
    }
    m_tls = m_tlsContext->Wrap(m_socket, m_io.get_executor());
    asio::error_code ec;
    std::size_t unused = 0;
    const bool inTime = RunUntil(
        [&](auto handler) {
            m_tls->AsyncHandshake([handler](asio::error_code result) mutable { handler(result, 0); });
        },
        [this] { CancelSocket(); }, deadline, ec, unused);
    if (!inTime || ec) {
        CloseSocket();
        throw ERpcError("Cannot connect to " + m_peer + ": "
                        + (inTime ? "TLS handshake failed: " + ec.message()
                                  : std::string("no TLS handshake within the connect time-out")));
    }
}

template <typename Handler>
void RpcChannel::ReadSome(asio::mutable_buffer buffer, Handler handler)
{
    if (m_tls)
        m_tls->AsyncReadSome(buffer, std::move(handler));
    else
        m_socket.async_read_some(buffer, std::move(handler));
}

// The frame is not copied: it must live until the handler runs, which RunUntil ensures by not
// returning sooner.
template <typename Handler>
void RpcChannel::Write(const std::string& frame, Handler handler)
{
    if (m_tls)
        m_tls->AsyncWrite(asio::buffer(frame), std::move(handler));
    else
        asio::async_write(m_socket, asio::buffer(frame), std::move(handler));
}

void RpcChannel::Close()
{
    std::shared_ptr<RemoteDispatch> root;
    {
        std::lock_guard lock(m_callMutex);
        CloseSocket();
        root = std::move(m_root);
    }
    // Dropped outside the lock: the root's destructor reports its release here.
}

// Turns false only when this side closes the socket; a connection the server dropped while idle is
// noticed by the next call.
bool RpcChannel::Connected() const
{
    return m_connected;
}

DispatchRef RpcChannel::Root()
{
    std::lock_guard lock(m_callMutex);
    if (!m_connected)
        throw ERpcError("Not connected to " + (m_peer.empty() ? std::string("a server") : m_peer));
    return m_root;
}

// The call mutex is held for the whole round trip, so threads take turns, and a call's deadline
// starts once it has the lock.
Variant RpcChannel::Invoke(std::uint64_t object, const std::string& member, DispatchKind kind,
                           std::vector<Variant>& args)
{
    std::lock_guard lock(m_callMutex);
    if (!m_connected)
        throw ERpcError("Cannot call " + member + ": not connected to "
                        + (m_peer.empty() ? std::string("a server") : m_peer));
    const Clock::time_point deadline = Clock::now() + m_settings.CallTimeout;
    for (const RpcRelease& release : TakeReleases())
        SendFrame(EncodeReleaseFrame(release, m_settings.MaxFrameSize), deadline);
    const std::uint32_t id = m_nextId++;
    SendFrame(EncodeRequestFrame(id, object, member, kind, args, *this, m_settings.MaxFrameSize), deadline);
    RpcAnswer answer = Await(id, deadline);
    if (answer.Failed)
        throw EOleError(answer.ErrorMessage);
    // By-reference values come back in argument order: with the first and third of three arguments
    // by reference, RefValues[0] goes to args[0] and RefValues[1] to args[2]. The count is checked
    // first, so a mismatch writes nothing.
    const auto refs = static_cast<std::size_t>(
        std::count_if(args.begin(), args.end(), [](const Variant& arg) { return arg.IsByRef(); }));
    if (answer.RefValues.size() != refs)
        Lost("the answer to " + member + " holds " + std::to_string(answer.RefValues.size())
             + " by-reference values for " + std::to_string(refs) + " arguments");
    std::size_t next = 0;
    for (Variant& arg : args)
        if (arg.IsByRef())
            arg.Deref() = std::move(answer.RefValues[next++]);
    return std::move(answer.Result);
}

// Runs in proxy destructors, possibly while Invoke holds the call mutex, for example when an
// answer overwrites the last reference to a proxy. So it only queues the release for the next call
// to send.
void RpcChannel::Released(std::uint64_t object, std::uint64_t count) noexcept
{
    try {
        std::lock_guard lock(m_proxyMutex);
        auto found = m_proxies.find(object);
        // The slot may already hold a newer proxy for the same ID, made after the old one expired;
        // that one stays.
        if (found != m_proxies.end() && found->second.expired())
            m_proxies.erase(found);
        if (m_connected)
            m_releases.push_back(RpcRelease{object, count});
    } catch (...) {
        // Out of memory while queueing: the server frees the object with the connection.
    }
}

// IDs mean something only on the connection that issued them, so proxies of other channels, local
// objects and empty references are refused.
std::uint64_t RpcChannel::ObjectToId(const DispatchRef& object)
{
    const auto* proxy = dynamic_cast<const RemoteDispatch*>(object.get());
    if (!proxy || proxy->Channel() != this)
        throw EOleError("Only objects of the server at " + m_peer + " can be passed to it");
    return proxy->Id();
}

// Keeps one living proxy per ID; each further hand-out raises its count, so an object received
// three times is released once with count 3.
DispatchRef RpcChannel::IdToObject(std::uint64_t id)
{
    std::lock_guard lock(m_proxyMutex);
    std::weak_ptr<RemoteDispatch>& slot = m_proxies[id];
    if (std::shared_ptr<RemoteDispatch> proxy = slot.lock()) {
        proxy->AddReceived();
        return proxy;
    }
    auto proxy = std::make_shared<RemoteDispatch>(shared_from_this(), id);
    slot = proxy;
    return proxy;
}

void RpcChannel::SendFrame(const std::string& frame, Clock::time_point deadline)
{
    asio::error_code ec;
    std::size_t written = 0;
    const bool inTime = RunUntil(
        [&](auto handler) { Write(frame, handler); }, [this] { CancelSocket(); },
        deadline, ec, written);
    // A frame cut in the middle leaves no stream to continue on.
    if (!inTime)
        Lost("the call time-out passed while sending");
    if (ec)
        Lost(ec.message());
}

RpcAnswer RpcChannel::Await(std::uint32_t id, Clock::time_point deadline)
{
    std::array<char, kReadChunk> chunk;
    std::string payload;
    while (true) {
        try {
            while (m_decoder.Next(payload)) {
                RpcInbound message(std::move(payload));
                if (message.Type() != RpcMessageType::Answer)
                    continue;
                RpcAnswer answer = message.Answer(*this);
                if (answer.Id == id)
                    return answer;
                // Id 0: the server could not read what we sent, or refuses the connection, and hangs up.
                if (answer.Id == 0 && answer.Failed)
                    Lost(answer.ErrorMessage);
                // Any other id answers a call that timed out earlier.
            }
        } catch (const ERpcError& e) {
            Lost(e.Message());
        }
        asio::error_code ec;
        std::size_t received = 0;
        const bool inTime = RunUntil(
            [&](auto handler) { ReadSome(asio::buffer(chunk), handler); }, [this] { CancelSocket(); },
            deadline, ec, received);
        // Bytes that arrived as the deadline passed are fed first, so that the next call finds the
        // stream intact.
        try {
            m_decoder.Feed(chunk.data(), received);
        } catch (const ERpcError& e) {
            Lost(e.Message());
        }
        // A time-out here keeps the connection open: if call 7 times out, call 8 skips the late
        // answer 7 and waits for its own.
        if (!inTime)
            throw ERpcError("No answer from " + m_peer + " within the call time-out of "
                            + std::to_string(m_settings.CallTimeout.count()) + " ms");
        if (ec)
            Lost(ec == asio::error::eof ? std::string("closed by the server") : ec.message());
    }
}

// Always throws; callers rely on it not returning.
void RpcChannel::Lost(const std::string& why)
{
    CloseSocket();
    throw ERpcError("Connection to " + m_peer + " lost: " + why);
}

// Aborts pending operations but leaves the socket open, so a call time-out can keep the
// connection.
void RpcChannel::CancelSocket()
{
    asio::error_code ignored;
    m_socket.cancel(ignored);
}

void RpcChannel::CloseSocket()
{
    asio::error_code ec;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    m_socket.close(ec);
    m_tls.reset();
    m_tlsContext.reset();
    m_connected = false;
    // A new decoder discards half a frame, which must not run into the next connection's bytes.
    // With m_connected already false, Released adds nothing once the queue is cleared.
    m_decoder = RpcFrameDecoder(m_settings.MaxFrameSize);
    std::lock_guard lock(m_proxyMutex);
    m_releases.clear();
}

std::vector<RpcRelease> RpcChannel::TakeReleases()
{
    std::lock_guard lock(m_proxyMutex);
    std::vector<RpcRelease> releases;
    releases.swap(m_releases);
    return releases;
}

} // namespace plat
