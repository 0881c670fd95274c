/*
 * Holds at most one channel and passes calls on to it; asking for the root without a channel
 * raises ERpcError.
 */
#include "platform/automation/RpcClient.h"

#include "platform/automation/OleCall.h"
#include "platform/automation/RpcChannel.h"

namespace plat {

RpcClient::RpcClient(RpcClientSettings settings)
    : m_settings(settings)
{
}

RpcClient::~RpcClient()
{
    Close();
}

void RpcClient::Connect(const std::string& host, std::uint16_t port)
{
    Close();
    // Becomes m_channel only once connected, so a Connect that raises leaves the client without a
    // channel.
    auto channel = std::make_shared<RpcChannel>(m_settings);
    channel->Connect(host, port);
    m_channel = std::move(channel);
}

void RpcClient::Close()
{
    if (m_channel)
        m_channel->Close();
    // Proxies may still share the channel, which is why it is closed explicitly first.
    m_channel.reset();
}

bool RpcClient::Connected() const
{
    return m_channel && m_channel->Connected();
}

Variant RpcClient::Root() const
{
    if (!m_channel)
        throw ERpcError("Not connected to a server");
    return Variant(m_channel->Root());
}

Variant RpcClient::CreateObject(const std::string& progId) const
{
    return CallMethod(Root(), "CreateObject", {progId});
}

} // namespace plat
