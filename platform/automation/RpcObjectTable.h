#pragma once

#include "platform/automation/WireVariant.h"

#include <cstdint>
#include <unordered_map>

namespace plat {

// The objects one server connection has handed to its client. An object
// keeps its id while the client holds references to it, so it comes back
// as the same proxy; the client releases them by count (a release crossing
// an answer that hands the object out again then leaves it alive).
class RpcObjectTable : public WireObjectMapper {
public:
    // A table holds at most maxObjects, its root included; handing out one
    // more raises ERpcLimit.
    explicit RpcObjectTable(std::size_t maxObjects);
    ~RpcObjectTable() override;

    // The connection's first object, under kRootObjectId.
    void SetRoot(DispatchRef root);

    std::uint64_t ObjectToId(const DispatchRef& object) override;
    DispatchRef IdToObject(std::uint64_t id) override;
    WireRepeats* SentRepeats() override { return &m_sent; }
    WireRepeats* ReceivedRepeats() override { return &m_received; }
    // Unknown ids and surplus counts are ignored: a release has no answer.
    void Release(std::uint64_t id, std::uint64_t count);
    void Clear();
    std::size_t Size() const { return m_byId.size(); }
    // Applies to the objects handed out from now on.
    void SetLimit(std::size_t maxObjects) { m_maxObjects = maxObjects; }

private:
    struct Entry {
        DispatchRef Object;
        std::uint64_t Sent = 0; // references handed out and not yet released
    };

    std::unordered_map<std::uint64_t, Entry> m_byId;
    std::unordered_map<const IDispatch*, std::uint64_t> m_byObject;
    std::size_t m_maxObjects;
    std::uint64_t m_nextId;
    // The lists the connection keeps of its values on the wire, beside its objects.
    WireRepeats m_sent;
    WireRepeats m_received;
};

} // namespace plat
