#pragma once

#include "platform/automation/RpcSettings.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class RpcChannel;

// A connection to an RpcServer. Root() is the connection's root object;
// calls on it (and on every object it hands out) block the calling thread
// until the answer comes, and raise EOleError with the server's message
// when the server reports an error, ERpcError on a time-out or a lost
// connection. Proxies may outlive the client: after Close they raise.
class RpcClient {
public:
    explicit RpcClient(RpcClientSettings settings = {});
    ~RpcClient();
    RpcClient(const RpcClient&) = delete;
    RpcClient& operator=(const RpcClient&) = delete;

    // Closes an open connection first. Raises ERpcError naming host and port.
    void Connect(const std::string& host, std::uint16_t port);
    void Close();
    bool Connected() const;
    // A variant holding the root object's proxy; raises ERpcError when not connected.
    Variant Root() const;
    // A new object of the class, from a server whose root is an RpcClassBroker.
    Variant CreateObject(const std::string& progId) const;
    const RpcClientSettings& Settings() const { return m_settings; }
    // Applies from the next Connect.
    void SetSettings(const RpcClientSettings& settings) { m_settings = settings; }

private:
    RpcClientSettings m_settings;
    std::shared_ptr<RpcChannel> m_channel;
};

} // namespace plat
