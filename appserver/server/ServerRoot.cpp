#include "appserver/server/ServerRoot.h"

#include "appserver/server/AppServer.h"
#include "appserver/server/HostServices.h"
#include "appserver/server/PickListServer.h"
#include "platform/core/StrUtils.h"

namespace appsv {

plat::DispatchRef CreateServerObject(const std::string& progId, std::shared_ptr<ServerContext> context,
                                     ConnectionAuthRef auth)
{
    if (plat::SameText(progId, kAppServerProgId))
        return std::make_shared<TAppServer>(std::move(context), std::move(auth));
    if (plat::SameText(progId, kPickListProgId))
        return std::make_shared<TPickListServer>(std::move(context), std::move(auth));
    if (plat::SameText(progId, kHostServicesProgId))
        return std::make_shared<THostServices>(std::move(context), std::move(auth));
    return nullptr;
}

namespace {

// Creating the server objects, presenting a ticket, the host login with the
// messages its window shows and the companies it offers (once the password
// proves the user), and the program's Connect with the session data the
// client reads whatever Connect answered (without a ticket it refuses).
constexpr const char* kLoginCalls[] = {"CreateObject", "Authenticate", "Login",  "GetMessage",
                                       "UserCompanies", "Connect",    "SvrData"};

} // namespace

bool TServerRoot::LoggedIn() const
{
    return !m_auth->TicketDigest.empty();
}

bool TServerRoot::ServedBeforeLogin(const std::string& member) const
{
    for (const char* call : kLoginCalls)
        if (plat::SameText(member, call))
            return true;
    return false;
}

TServerRoot::TServerRoot(std::shared_ptr<ServerContext> context, std::string peer)
    : m_context(std::move(context))
    , m_auth(std::make_shared<ConnectionAuth>(ConnectionAuth{{}, std::move(peer)}))
{
    std::map<std::string, plat::RpcClassBroker::Factory> classes;
    for (const char* progId : {kAppServerProgId, kPickListProgId, kHostServicesProgId})
        classes[progId] = [this, progId] { return CreateServerObject(progId, m_context, m_auth); };
    m_broker = std::make_unique<plat::RpcClassBroker>(classes);

    DefineMethod("CreateObject", 1, [this](Args& a) { return plat::Variant(m_broker->CreateObject(a[0].Deref().AsString())); });
    DefineMethod("Authenticate", 1, [this](Args& a) {
        const std::string digest = TicketStore::Digest(a[0].Deref().AsString());
        if (!m_context->Tickets().Find(digest)) {
            m_context->Log("A connection presented an unknown, expired or revoked login ticket");
            return plat::Variant(false);
        }
        m_auth->TicketDigest = digest;
        return plat::Variant(true);
    });
}

} // namespace appsv
