/*
 * Manages the life of a link to a server object, with m_appServer as the sole record of being
 * connected. SetConnected runs the events around the virtual DoConnect and DoDisconnect, and
 * GetServer goes through it to connect on first use. TLocalConnection supplies an object from this
 * process where a transport would open a link.
 */
#include "platform/db/RemoteServer.h"

#include "platform/core/Dispatch.h"
#include "platform/core/Exception.h"
#include "platform/rtti/ClassBuilder.h"

namespace plat {

const TClassInfo& TCustomRemoteServer::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TCustomRemoteServer, TComponent>("TCustomRemoteServer")
        .Boolean("Connected", &TCustomRemoteServer::Connected, &TCustomRemoteServer::SetConnected, false)
        .Event("AfterConnect", &TCustomRemoteServer::AfterConnect, "TNotifyEvent")
        .Event("AfterDisconnect", &TCustomRemoteServer::AfterDisconnect, "TNotifyEvent")
        .Event("BeforeConnect", &TCustomRemoteServer::BeforeConnect, "TNotifyEvent")
        .Event("BeforeDisconnect", &TCustomRemoteServer::BeforeDisconnect, "TNotifyEvent")
        .Build();
    return info;
}

TCustomRemoteServer::TCustomRemoteServer(TComponent* owner)
    : TComponent(owner)
{
}

TCustomRemoteServer::~TCustomRemoteServer() = default;

void TCustomRemoteServer::SetConnected(bool connected)
{
    // A repeated request fires no events, which lets GetServer call this every time. During
    // loading the call has no effect.
    if (connected == Connected() || HasState(csLoading))
        return;
    if (connected) {
        BeforeConnect(this);
        Variant server = DoConnect();
        // The answer is checked before it is stored, so after a failed connect Connected stays
        // false and AfterConnect does not run, though BeforeConnect already has.
        if (!server.IsDispatch())
            throw EDatabaseError(Name() + ": the server answered no server object");
        m_appServer = std::move(server);
        AfterConnect(this);
    } else {
        BeforeDisconnect(this);
        // The server object is still held during BeforeDisconnect and DoDisconnect, and is
        // released before AfterDisconnect, whose handlers see the connection as closed.
        DoDisconnect();
        m_appServer = Variant();
        AfterDisconnect(this);
    }
}

void TCustomRemoteServer::SetAppServer(const Variant& server)
{
    // A by-reference variant is judged and stored by what it refers to. No connect events fire on
    // this path.
    if (!server.Deref().IsDispatch())
        throw EDatabaseError(Name() + ": a server object must be an automation object, not " + server.Deref().Describe());
    m_appServer = server.Deref();
}

Variant TCustomRemoteServer::GetServer()
{
    SetConnected(true);
    return m_appServer;
}

Variant TCustomRemoteServer::DoConnect()
{
    throw EDatabaseError(Name() + ": no server object to connect to");
}

const TClassInfo& TLocalConnection::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TLocalConnection, TCustomRemoteServer>("TLocalConnection").Build();
    return info;
}

TLocalConnection::TLocalConnection(TComponent* owner)
    : TCustomRemoteServer(owner)
{
}

Variant TLocalConnection::DoConnect()
{
    // Without a server object the base class raises the error that names this component.
    if (!m_server)
        return TCustomRemoteServer::DoConnect();
    return Variant(m_server);
}

} // namespace plat
