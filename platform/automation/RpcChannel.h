#pragma once

#include <asio.hpp>

#include "platform/automation/RpcFrame.h"
#include "platform/automation/RpcMessage.h"
#include "platform/automation/RpcTls.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

class RemoteDispatch;

// The client end of one connection, shared by the RpcClient and every proxy
// it handed out. All waiting happens on the calling thread: each blocking
// step runs the channel's own io_context until it completes or its
// deadline passes.
class RpcChannel : public std::enable_shared_from_this<RpcChannel>, private WireObjectMapper {
public:
    explicit RpcChannel(RpcClientSettings settings);
    ~RpcChannel() override;

    // Raises ERpcError when the server cannot be reached within the connect time-out.
    void Connect(const std::string& host, std::uint16_t port);
    void Close();
    bool Connected() const;
    const std::string& Peer() const { return m_peer; }
    const RpcClientSettings& Settings() const { return m_settings; }

    DispatchRef Root();
    Variant Invoke(std::uint64_t object, const std::string& member, DispatchKind kind, std::vector<Variant>& args);
    // From a proxy's destructor, on any thread; sent before the next call.
    void Released(std::uint64_t object, std::uint64_t count) noexcept;

private:
    using Clock = std::chrono::steady_clock;

    std::uint64_t ObjectToId(const DispatchRef& object) override;
    DispatchRef IdToObject(std::uint64_t id) override;
    WireRepeats* SentRepeats() override { return &m_sent; }
    WireRepeats* ReceivedRepeats() override { return &m_received; }

    void SendFrame(const std::string& frame, Clock::time_point deadline);
    RpcAnswer Await(std::uint32_t id, Clock::time_point deadline);
    // Runs an asynchronous step to its end; false when the deadline passed
    // first (the step is then cancelled, and may still have moved bytes).
    template <typename Start, typename Cancel>
    bool RunUntil(Start start, Cancel cancel, Clock::time_point deadline, asio::error_code& ec, std::size_t& bytes);
    // Over TLS: verifies that the server presents the trusted certificate.
    void Handshake(Clock::time_point deadline);
    template <typename Handler>
    void ReadSome(asio::mutable_buffer buffer, Handler handler);
    template <typename Handler>
    void Write(const std::string& frame, Handler handler);
    [[noreturn]] void Lost(const std::string& why);
    void CancelSocket();
    void CloseSocket();
    std::vector<RpcRelease> TakeReleases();

    RpcClientSettings m_settings;
    asio::io_context m_io;
    asio::ip::tcp::socket m_socket{m_io};
    std::unique_ptr<IRpcTlsContext> m_tlsContext;
    std::unique_ptr<IRpcTlsStream> m_tls;
    RpcFrameDecoder m_decoder;
    std::string m_peer;
    std::atomic<bool> m_connected{false};
    std::uint32_t m_nextId = 1;
    WireRepeats m_sent; // both used under m_callMutex
    WireRepeats m_received;
    std::shared_ptr<RemoteDispatch> m_root; // held while connected: the server keeps it as long

    std::mutex m_callMutex; // one call at a time
    std::mutex m_proxyMutex; // the proxies and pending releases, also reached from destructors
    std::map<std::uint64_t, std::weak_ptr<RemoteDispatch>> m_proxies;
    std::vector<RpcRelease> m_releases;
};

} // namespace plat
