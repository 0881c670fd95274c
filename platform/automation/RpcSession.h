#pragma once

#include <asio.hpp>

#include "platform/automation/RpcMessage.h"
#include "platform/automation/RpcObjectTable.h"
#include "platform/automation/RpcSettings.h"
#include "platform/automation/RpcTls.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat {

class IRpcLoginGate;

using RpcLog = std::function<void(const std::string& line)>;
// Given the peer's address (without the port), so that the root can judge
// the connection by where it comes from.
using RpcRootFactory = std::function<DispatchRef(const std::string& peerAddress)>;

// One client connection of an RpcServer, served asynchronously on the
// server's threads: its handlers run one at a time (a strand), its calls in
// the order they arrived, and the next request is read only after the answer
// to the last is sent, so a flooding client is held back by TCP itself.
// Until its login the calls run on the login threads instead: a password
// check takes a hash's time and a refusal is padded to it, which must not
// hold up the connections that share this one's thread.
// A connection that breaks a limit (frame, decoded size, objects, calls
// before its login, deadlines) is closed with the reason in the log.
class RpcSession : public std::enable_shared_from_this<RpcSession> {
public:
    // `closed` is called once, on the session's strand, when the connection
    // closes. With `tls` the connection is TLS from its first byte.
    // `loginCalls` runs the calls made before the login.
    RpcSession(asio::ip::tcp::socket socket, const RpcServerSettings& settings, IRpcTlsContext* tls,
               asio::any_io_executor loginCalls, RpcLog log, std::function<void()> closed);
    ~RpcSession();
    RpcSession(const RpcSession&) = delete;
    RpcSession& operator=(const RpcSession&) = delete;

    // Creates the root object on a server thread (so that a slow one holds up
    // no other connection), then serves.
    void Start(RpcRootFactory rootFactory);
    // From any thread: closes the connection after the call in progress.
    void Shutdown();
    // An answer with id 0 that tells the client why it is hung up on.
    static std::string RefusalFrame(const std::string& why, std::size_t maxFrameSize);
    const std::string& Peer() const { return m_peer; }

private:
    using Clock = std::chrono::steady_clock;

    void Begin(const RpcRootFactory& factory);
    bool CreateRoot(const RpcRootFactory& factory);
    template <typename Handler>
    void ReadSome(asio::mutable_buffer buffer, Handler handler);
    template <typename Handler>
    void Write(Handler handler);
    void ReadMore();
    void Received(std::size_t count);
    // Handles the frame when the buffer holds all of it; false while it does not.
    bool HandleBuffered();
    void Handle(std::string frame);
    // Answers what `body` gives, or the failure it raises; nothing while it
    // gives nothing (the call runs elsewhere and is answered when it returns).
    template <typename Body>
    void Respond(std::uint32_t id, const std::string& member, Body body);
    void CallAside(DispatchRef object, RpcRequest request);
    void Send(const RpcAnswer& answer);
    // Answers the limit the connection broke, logs it and hangs up.
    void Refuse(std::uint32_t id, const ERpcLimit& limit);
    void SendFrame(std::string frame, bool thenClose);
    void Sent();
    // What the connection waits for, each with its own deadline.
    enum class Wait { FirstCall, Frame, Call, Answer, Idle };
    // Closes the connection unless the next step comes within the wait's
    // time-out; `waitingFor` names the call a Call waits for.
    void Arm(Wait wait, std::string waitingFor = {});
    void SetTimer();
    std::chrono::milliseconds Span(Wait wait) const;
    // Why the connection is closed when its deadline has passed.
    std::string Overdue() const;
    void CloseFor(const std::string& reason);
    void Close();
    void Log(const std::string& line) const;
    template <typename Body>
    void Guarded(Body body);

    asio::strand<asio::any_io_executor> m_strand;
    asio::ip::tcp::socket m_socket;
    std::unique_ptr<IRpcTlsStream> m_tls;
    asio::steady_timer m_timer;
    asio::any_io_executor m_loginCalls;
    RpcServerSettings m_settings;
    RpcLog m_log;
    std::function<void()> m_closed;
    std::string m_peerAddress;
    std::string m_peer;
    RpcObjectTable m_objects;
    IRpcLoginGate* m_gate = nullptr; // the root, when it declares a login

    std::string m_in; // the frame being read, its header first
    std::size_t m_have = 0; // bytes of m_in received
    std::size_t m_frameSize = 0; // announced size of the frame being read, 0 before its header
    bool m_framed = false; // some bytes of the next frame have arrived
    std::string m_out;
    std::uint64_t m_timerGeneration = 0;
    bool m_timerSet = false; // a wait of the timer is pending, for no later than m_deadline
    Clock::time_point m_deadline;
    Wait m_wait = Wait::FirstCall;
    std::string m_waitingFor;
    bool m_open = true;
};

} // namespace plat
