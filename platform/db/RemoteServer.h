#pragma once

#include "platform/classes/Component.h"
#include "platform/core/Variant.h"
#include "platform/rtti/Method.h"

namespace plat {

// A connection to an application server: while connected, AppServer holds
// the server's automation object, which client datasets call (AS_GetRecords,
// AS_ApplyUpdates, AS_DataRequest; docs/data-packets.md). A transport (the
// socket connection) derives and opens its link in DoConnect; a server
// object created in this process is handed over with SetAppServer instead.
class TCustomRemoteServer : public TComponent {
    PLAT_CLASS(TCustomRemoteServer)
public:
    explicit TCustomRemoteServer(TComponent* owner);
    ~TCustomRemoteServer() override;

    bool Connected() const { return !m_appServer.IsClear(); }
    void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    // Empty while not connected.
    const Variant& AppServer() const { return m_appServer; }
    // Takes an in-process server object as the connection's server; the
    // connection counts as connected until closed.
    void SetAppServer(const Variant& server);
    // Connects when needed and answers the server object.
    Variant GetServer();

    TNotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

protected:
    // Answers the server object of the transport; raises when it cannot.
    virtual Variant DoConnect();
    virtual void DoDisconnect() {}

private:
    Variant m_appServer;
};

// A connection to a server object of this process, given once with
// SetServerObject and taken again at every connect.
class TLocalConnection : public TCustomRemoteServer {
    PLAT_CLASS(TLocalConnection)
public:
    explicit TLocalConnection(TComponent* owner);

    void SetServerObject(DispatchRef server) { m_server = std::move(server); }

protected:
    Variant DoConnect() override;

private:
    DispatchRef m_server;
};

} // namespace plat
