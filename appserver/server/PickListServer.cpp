/*
 * Answers a client's lookups in two steps: Connect logs m_session in, and LookupRows then reads
 * for the company that login stored, so the caller can't name a company itself. Invoke stands in
 * front of both and asks for the login on any member but Connect.
 */
#include "appserver/server/PickListServer.h"

#include "appserver/server/AppServer.h"
#include "appserver/server/LookupAnswer.h"
#include "platform/core/StrUtils.h"

namespace appsv {

// A missing auth is replaced by an empty one, because Connect dereferences m_auth.
TPickListServer::TPickListServer(std::shared_ptr<ServerContext> context, ConnectionAuthRef auth)
    : m_context(std::move(context))
    , m_auth(auth ? std::move(auth) : std::make_shared<ConnectionAuth>())
{
    DefineMethod("Connect", 1, [this](Args& a) {
        return plat::Variant(m_session.Connect(m_context.Get(), a[0].Deref(), *m_auth));
    });
    DefineMethod("LookupRows", 4, [this](Args& a) {
        auto db = m_context.Get().Database();
        return LookupAnswer(*db, a[0].Deref().AsString(), a[1].Deref().AsString(), m_session.CompanyId(),
                            a[2].Deref().AsString(), a[3].Deref().AsInt());
    });
}

plat::Variant TPickListServer::Invoke(const std::string& member, plat::DispatchKind kind,
                                      std::vector<plat::Variant>& args)
{
    if (!plat::SameText(member, "Connect"))
        RequireLogin(m_session.Connected(), member);
    return DispatchObject::Invoke(member, kind, args);
}

} // namespace appsv
