#pragma once

#include <asio.hpp>

#include "platform/automation/RpcMessage.h"
#include "platform/automation/RpcObjectTable.h"

#include <functional>
#include <mutex>
#include <string>

namespace plat {

using RpcLog = std::function<void(const std::string& line)>;
// Given the peer's address (without the port), so that the root can judge
// the connection by where it comes from.
using RpcRootFactory = std::function<DispatchRef(const std::string& peerAddress)>;

// One client connection of an RpcServer, served on a thread of its own with
// blocking I/O: the connection's calls run one after the other, in the
// order they arrived, and the next request is read only after the answer
// to the last is sent, so a flooding client is held back by TCP itself.
class RpcSession {
public:
    RpcSession(asio::ip::tcp::socket socket, RpcRootFactory rootFactory, std::size_t maxFrameSize, RpcLog log);
    ~RpcSession();

    // Creates the root object (here, so that a slow one holds up no other
    // connection), then serves until the client closes, the stream breaks or
    // Shutdown; then closes the socket and releases every object of the connection.
    void Run();
    // An answer with id 0 that tells the client why it is hung up on.
    static std::string RefusalFrame(const std::string& why, std::size_t maxFrameSize);
    // From any thread: makes Run return after the call in progress.
    void Shutdown();
    bool Finished() const;
    const std::string& Peer() const { return m_peer; }

private:
    bool CreateRoot();
    void Serve();
    bool Handle(const std::string& payload);
    RpcAnswer Execute(const RpcRequest& request);
    bool Send(const RpcAnswer& answer);
    bool SendFrame(const std::string& payload);
    void Log(const std::string& line) const;
    void CloseSocket();

    asio::ip::tcp::socket m_socket;
    RpcRootFactory m_rootFactory;
    RpcObjectTable m_objects;
    std::size_t m_maxFrameSize;
    RpcLog m_log;
    std::string m_peerAddress;
    std::string m_peer;
    mutable std::mutex m_stateMutex; // guards the descriptor against a Shutdown while it closes
    bool m_closed = false;
};

} // namespace plat
