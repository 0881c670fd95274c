#pragma once

#include "appserver/server/ConnectionAuth.h"
#include "appserver/server/ServerContext.h"
#include "appserver/server/Session.h"
#include "platform/db/ProviderHost.h"

namespace appsv {

inline constexpr const char* kAppServerProgId = "APPSV08S.Class1";

// "APPSV08S.Class1": logs one program session in ("Connect"), answers its
// session data ("SvrData") and questions ("WhatIs"), and serves every
// declared single-record table by its provider name and "pvdConSave"
// (AS_GetRecords, AS_ApplyUpdates, AS_DataRequest, AS_GetProviderNames) and
// the change history of the declared tables' records ("History"). Every
// member but "Connect" and
// "SvrData" is refused until a Connect has been accepted.
class TAppServer : public plat::TProviderHost {
public:
    explicit TAppServer(std::shared_ptr<ServerContext> context = nullptr, ConnectionAuthRef auth = nullptr);
    ~TAppServer() override;

    plat::Variant Invoke(const std::string& member, plat::DispatchKind kind, std::vector<plat::Variant>& args) override;

private:
    plat::Variant WhatIs(const std::string& question);

    ContextHandle m_context;
    ConnectionAuthRef m_auth;
    Session m_session;
};

// Refuses a call before the session's login: shared by the server objects.
void RequireLogin(bool loggedIn, const std::string& member);

} // namespace appsv
