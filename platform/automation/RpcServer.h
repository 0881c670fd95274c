#pragma once

#include "platform/automation/RpcSettings.h"
#include "platform/core/Dispatch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {

// Serves automation objects over TCP, asynchronously on a fixed pool of
// threads. Every connection gets its own root object from the factory
// (called on a server thread, so it must be thread-safe) and its own object
// table; its calls run one at a time, in order. A root that is an
// IRpcLoginGate has only its login calls served until it logged in.
// Exceptions of the objects become error answers; a connection's objects
// are released when it closes. A connection that cannot be served for want
// of memory or descriptors is refused; the server goes on.
class RpcServer {
public:
    using RootFactory = std::function<DispatchRef(const std::string& peerAddress)>;
    // Called from the server threads, so it must be thread-safe. Lines
    // name the peer and the failure, never the arguments of a call.
    using Log = std::function<void(const std::string& line)>;

    RpcServer(RpcServerSettings settings, RootFactory factory, Log log = nullptr);
    ~RpcServer();
    RpcServer(const RpcServer&) = delete;
    RpcServer& operator=(const RpcServer&) = delete;

    // Binds and listens; raises ERpcError naming the address when it cannot.
    void Start();
    // Stops accepting, closes every connection and waits for calls in
    // progress to return. Safe from any thread but the server's own (a
    // daemon calls it from its main thread after SIGTERM).
    void Stop();
    bool Running() const;
    // The port listened on (the chosen one when the settings say 0).
    std::uint16_t Port() const;
    std::size_t ConnectionCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace plat
