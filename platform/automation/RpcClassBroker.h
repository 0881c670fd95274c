#pragma once

#include "platform/automation/DispatchObject.h"

#include <functional>
#include <map>
#include <string>

namespace plat {

// The root object of a server that serves several classes on one port (an
// application server and its lookup server): the client asks for a class by
// ProgID with "CreateObject" and gets a new object of it. Only the classes
// given here can be created, whatever else the machine's ProgID registry knows.
class RpcClassBroker : public DispatchObject {
public:
    using Factory = std::function<DispatchRef()>;

    // ProgIDs match without regard to case.
    explicit RpcClassBroker(const std::map<std::string, Factory>& classes);
    ~RpcClassBroker() override;

    // Raises EOleError "Invalid class string: X" for a class not served here.
    DispatchRef CreateObject(const std::string& progId) const;

private:
    std::map<std::string, Factory> m_classes; // by upper-case ProgID
};

} // namespace plat
