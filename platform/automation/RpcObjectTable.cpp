/*
 * Keeps two maps in step, id to object and object address to id, so that an object sent again
 * travels under the id it has and an id from the client finds its object. ObjectToId adds one to
 * an entry's count for each sending; Release takes counts off and drops the entry once none are
 * left.
 */
#include "platform/automation/RpcObjectTable.h"

#include "platform/automation/RpcMessage.h"
#include "platform/automation/RpcSettings.h"

namespace plat {

RpcObjectTable::RpcObjectTable(std::size_t maxObjects)
    : m_maxObjects(maxObjects)
    , m_nextId(kRootObjectId + 1)
{
}

RpcObjectTable::~RpcObjectTable() = default;

void RpcObjectTable::SetRoot(DispatchRef root)
{
    m_byObject[root.get()] = kRootObjectId;
    m_byId[kRootObjectId] = Entry{std::move(root), 1};
}

std::uint64_t RpcObjectTable::ObjectToId(const DispatchRef& object)
{
    auto known = m_byObject.find(object.get());
    if (known != m_byObject.end()) {
        ++m_byId[known->second].Sent;
        return known->second;
    }
    if (m_byId.size() >= m_maxObjects)
        throw ERpcLimit("The connection holds " + std::to_string(m_byId.size())
                        + " objects, the most the server allows");
    // Ids count up, so a released one does not come to name another object.
    const std::uint64_t id = m_nextId++;
    m_byObject[object.get()] = id;
    m_byId[id] = Entry{object, 1};
    return id;
}

DispatchRef RpcObjectTable::IdToObject(std::uint64_t id)
{
    auto found = m_byId.find(id);
    if (found == m_byId.end())
        throw EOleError("Unknown object id " + std::to_string(id));
    return found->second.Object;
}

void RpcObjectTable::Release(std::uint64_t id, std::uint64_t count)
{
    auto found = m_byId.find(id);
    if (found == m_byId.end())
        return;
    if (count < found->second.Sent) {
        found->second.Sent -= count;
        return;
    }
    // The address must leave together with the entry: a new object made at the same address would
    // otherwise be taken for this one.
    m_byObject.erase(found->second.Object.get());
    m_byId.erase(found);
}

void RpcObjectTable::Clear()
{
    m_byObject.clear();
    // Objects may release others from their destructors: let go of them outside the map.
    auto entries = std::move(m_byId);
    m_byId.clear();
    entries.clear();
}

} // namespace plat
