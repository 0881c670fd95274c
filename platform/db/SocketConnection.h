#pragma once

#include "platform/db/RemoteServer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class RpcClient;

// The object broker a data module's resource may hold beside its
// connections. It chooses no server: connections are cleared of their
// broker before they connect, and one that still names a broker refuses to.
class TSimpleObjectBroker : public TComponent {
    PLAT_CLASS(TSimpleObjectBroker)
public:
    explicit TSimpleObjectBroker(TComponent* owner);
};

// A connection to an application server (docs/appserver.md). Two ways in:
// - TCP: Open connects to Address:Port through the remoting client, presents
//   the login ticket (when there is one) and asks the daemon's root for a
//   new object of the class ServerName; that object becomes AppServer.
// - in process: a server object created here by ProgID is handed over with
//   SetAppServer (or SetServerObject for every later Open); no socket is opened.
// ServerGUID is kept for the resources that name it; the class is chosen by
// ServerName. An object broker and callbacks are not supported: connecting
// with either set raises.
class TSocketConnection : public TCustomRemoteServer {
    PLAT_CLASS(TSocketConnection)
public:
    explicit TSocketConnection(TComponent* owner);
    ~TSocketConnection() override;

    const std::string& Address() const { return m_address; }
    void SetAddress(const std::string& address) { m_address = address; }
    int Port() const { return m_port; }
    void SetPort(int port);
    const std::string& ServerGUID() const { return m_serverGuid; }
    void SetServerGUID(const std::string& guid) { m_serverGuid = guid; }
    const std::string& ServerName() const { return m_serverName; }
    void SetServerName(const std::string& name) { m_serverName = name; }
    TSimpleObjectBroker* ObjectBroker() const { return m_objectBroker; }
    void SetObjectBroker(TSimpleObjectBroker* broker);
    bool SupportCallbacks() const { return m_supportCallbacks; }
    void SetSupportCallbacks(bool on) { m_supportCallbacks = on; }
    // Milliseconds; the defaults are the remoting client's (10 s and 60 s).
    int ConnectTimeout() const { return m_connectTimeoutMs; }
    void SetConnectTimeout(int ms);
    int CallTimeout() const { return m_callTimeoutMs; }
    void SetCallTimeout(int ms);

    // The login ticket presented on every TCP connect; empty: the process's
    // ticket (SetProcessTicket), which the shell sets after its login.
    const std::string& Ticket() const { return m_ticket; }
    void SetTicket(const std::string& ticket) { m_ticket = ticket; }
    static void SetProcessTicket(const std::string& ticket);
    static std::string ProcessTicket();

    // The PEM file of the certificate a TCP server must present (TLS); empty:
    // the process's (SetProcessTlsCertificate, which the shell sets from its
    // installation), and when that is empty too, plain TCP.
    const std::string& TlsCertificate() const { return m_tlsCertificate; }
    void SetTlsCertificate(const std::string& file) { m_tlsCertificate = file; }
    static void SetProcessTlsCertificate(const std::string& file);
    static std::string ProcessTlsCertificate();

    // A server object of this process taken at every Open instead of a socket.
    void SetServerObject(DispatchRef server) { m_serverObject = std::move(server); }

protected:
    Variant DoConnect() override;
    void DoDisconnect() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::string m_address;
    int m_port = 211;
    std::string m_serverGuid;
    std::string m_serverName;
    TSimpleObjectBroker* m_objectBroker = nullptr;
    bool m_supportCallbacks = false;
    int m_connectTimeoutMs;
    int m_callTimeoutMs;
    std::string m_ticket;
    std::string m_tlsCertificate;
    DispatchRef m_serverObject;
    std::unique_ptr<RpcClient> m_client;
};

} // namespace plat
