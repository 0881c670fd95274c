#pragma once

#include "platform/core/Dispatch.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace plat {

class RpcChannel;

// A server object seen by the client: Invoke sends the call and blocks
// until the answer, the call time-out or the loss of the connection.
class RemoteDispatch : public IDispatch {
public:
    RemoteDispatch(std::shared_ptr<RpcChannel> channel, std::uint64_t id);
    ~RemoteDispatch() override;

    Variant Invoke(const std::string& member, DispatchKind kind, std::vector<Variant>& args) override;

    std::uint64_t Id() const { return m_id; }
    const RpcChannel* Channel() const { return m_channel.get(); }
    // Another answer handed out this object again.
    void AddReceived() { ++m_received; }

private:
    std::shared_ptr<RpcChannel> m_channel;
    std::uint64_t m_id;
    std::atomic<std::uint64_t> m_received{1};
};

} // namespace plat
