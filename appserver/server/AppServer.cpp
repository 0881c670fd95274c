/*
 * Builds the object behind a program session by registering its providers and methods by name in
 * the constructor. Calls arrive at Invoke, which lets them through to the base class once the
 * session has been connected. Connect fills the session that the providers and the other methods
 * then work with, so it comes before everything except SvrData.
 */
#include "appserver/server/AppServer.h"

#include "appserver/server/ConditionProvider.h"
#include "appserver/server/ParamProvider.h"
#include "appserver/server/RecordHistory.h"
#include "appserver/storage/DeclaredTables.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"

namespace appsv {

// Throws instead of returning a result, so callers can put it in front of the work and need no
// check of their own.
void RequireLogin(bool loggedIn, const std::string& member)
{
    if (!loggedIn)
        throw plat::EOleError(member + " refused: the session is not logged in (call Connect first)");
}

// Without an auth given, the object gets one of its own, so m_auth is never null when Connect
// dereferences it.
TAppServer::TAppServer(std::shared_ptr<ServerContext> context, ConnectionAuthRef auth)
    : m_context(std::move(context))
    , m_auth(auth ? std::move(auth) : std::make_shared<ConnectionAuth>())
{
    // Registered before anyone has logged in; Invoke is what holds calls back until then.
    for (const plat::TRecordDeclaration& table : storage::DeclaredTables())
        AddProvider(table.ProviderName, std::make_shared<ParamProvider>(m_context, m_session, table));
    AddProvider("pvdConSave", std::make_shared<ConditionProvider>(m_context, m_session));
    DefineMethod("Connect", 1, [this](Args& a) {
        return plat::Variant(m_session.Connect(m_context.Get(), a[0].Deref(), *m_auth));
    });
    DefineMethod("SvrData", 0, [this](Args&) { return plat::Variant(m_session.SvrData()); });
    DefineMethod("WhatIs", 1, [this](Args& a) { return WhatIs(a[0].Deref().AsString()); });
    DefineMethod("History", 1, [this](Args& a) {
        auto db = m_context.Get().Database();
        return RecordHistory(*db, m_session, a[0].Deref().AsString());
    });
}

TAppServer::~TAppServer() = default;

plat::Variant TAppServer::Invoke(const std::string& member, plat::DispatchKind kind, std::vector<plat::Variant>& args)
{
    // SvrData answers an empty text after a refused login: the client reads
    // it whatever Connect answered.
    if (!plat::SameText(member, "Connect") && !plat::SameText(member, "SvrData"))
        RequireLogin(m_session.Connected(), member);
    return TProviderHost::Invoke(member, kind, args);
}

plat::Variant TAppServer::WhatIs(const std::string& question)
{
    // Answers 1 for SQLite and 2 for any other backend.
    if (plat::SameText(question, "SQLTYPE"))
        return plat::Variant(m_context.Get().DatabaseConfig().Kind == storage::Backend::SQLite ? 1 : 2);
    throw plat::EOleError("WhatIs: unknown question '" + LogText(question) + "'");
}

} // namespace appsv
