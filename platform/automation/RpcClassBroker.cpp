/*
 * Creates objects by class name: the constructor copies the factories under upper-case keys and
 * publishes CreateObject as a one-argument method, which looks the name up and runs its factory.
 */
#include "platform/automation/RpcClassBroker.h"

#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"

namespace plat {

RpcClassBroker::RpcClassBroker(const std::map<std::string, Factory>& classes)
{
    // Names that differ only in case share one entry, and the last in map order wins.
    for (const auto& [progId, factory] : classes)
        m_classes[UpperCase(progId)] = factory;
    DefineMethod("CreateObject", 1, [this](Args& a) { return Variant(CreateObject(a[0].Deref().AsString())); });
}

RpcClassBroker::~RpcClassBroker() = default;

DispatchRef RpcClassBroker::CreateObject(const std::string& progId) const
{
    auto found = m_classes.find(UpperCase(progId));
    if (found == m_classes.end())
        throw EOleError("Invalid class string: " + progId);
    DispatchRef object = found->second();
    if (!object)
        throw EOleError("The class " + progId + " returned no object");
    return object;
}

} // namespace plat
