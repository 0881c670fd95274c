#pragma once

#include "appserver/server/ConnectionAuth.h"
#include "appserver/server/ServerContext.h"
#include "platform/automation/RpcClassBroker.h"
#include "platform/automation/RpcLoginGate.h"

#include <memory>

namespace appsv {

// The root object of one daemon connection: "CreateObject" (ProgID) makes
// the served classes (APPSV08S.Class1, PickListS.Class1,
// APPSV08S.HostServices), all bound to this connection's proof of login;
// "Authenticate" (ticket) presents a ticket of an earlier host login and
// answers whether it was accepted. Until a ticket or a host login was
// accepted, the connection is served only the calls a login needs.
class TServerRoot : public plat::DispatchObject, public plat::IRpcLoginGate {
public:
    // `peer`: the client's address, by which failed logins are also counted.
    TServerRoot(std::shared_ptr<ServerContext> context, std::string peer);

    bool LoggedIn() const override;
    bool ServedBeforeLogin(const std::string& member) const override;

private:
    std::shared_ptr<ServerContext> m_context;
    ConnectionAuthRef m_auth;
    std::unique_ptr<plat::RpcClassBroker> m_broker;
};

// An object of a class this library serves, or nullptr for another ProgID.
plat::DispatchRef CreateServerObject(const std::string& progId, std::shared_ptr<ServerContext> context,
                                     ConnectionAuthRef auth);

} // namespace appsv
