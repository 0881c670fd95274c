#pragma once

#include "appserver/server/ConnectionAuth.h"
#include "appserver/server/ServerContext.h"
#include "appserver/server/Session.h"
#include "platform/automation/DispatchObject.h"

namespace appsv {

inline constexpr const char* kPickListProgId = "PickListS.Class1";

// "PickListS.Class1", the lookup server: "Connect" with the same login
// array and rules as the application server, then "LookupRows" (table,
// window number, start key, limit) for the session's company.
class TPickListServer : public plat::DispatchObject {
public:
    explicit TPickListServer(std::shared_ptr<ServerContext> context = nullptr, ConnectionAuthRef auth = nullptr);

    plat::Variant Invoke(const std::string& member, plat::DispatchKind kind, std::vector<plat::Variant>& args) override;

private:
    ContextHandle m_context;
    ConnectionAuthRef m_auth;
    Session m_session;
};

} // namespace appsv
