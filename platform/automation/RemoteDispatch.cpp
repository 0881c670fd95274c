/*
 * Client proxy for one server object: calls go through the shared channel under the object's ID.
 */
#include "platform/automation/RemoteDispatch.h"

#include "platform/automation/RpcChannel.h"

namespace plat {

RemoteDispatch::RemoteDispatch(std::shared_ptr<RpcChannel> channel, std::uint64_t id)
    : m_channel(std::move(channel))
    , m_id(id)
{
}

RemoteDispatch::~RemoteDispatch()
{
    // Reports every hand-out counted since construction, not just one.
    m_channel->Released(m_id, m_received);
}

Variant RemoteDispatch::Invoke(const std::string& member, DispatchKind kind, std::vector<Variant>& args)
{
    return m_channel->Invoke(m_id, member, kind, args);
}

} // namespace plat
