/*
 * Connects to an application server and yields the server object that calls are made on. DoConnect
 * either hands out an in-process object set beforehand or builds a client from the current
 * settings, connects it, presents the ticket and asks for a new object. DoDisconnect closes that
 * client. The ticket and the certificate file fall back to texts shared by the whole process when
 * the connection has none of its own. Settings are read while connecting, so a change made on an
 * open connection counts from the next socket connect.
 */
#include "platform/db/SocketConnection.h"

#include "platform/automation/OleCall.h"
#include "platform/automation/RpcClient.h"
#include "platform/core/Exception.h"
#include "platform/rtti/ClassBuilder.h"

#include <mutex>

namespace plat {

namespace {

// A text every connection of the process reads, set once by the shell.
class ProcessText {
public:
    void Set(const std::string& text)
    {
        std::lock_guard lock(m_mutex);
        m_text = text;
    }
    std::string Get()
    {
        // Returns a copy made under the lock, so a caller keeps a stable text while another thread
        // sets a new one.
        std::lock_guard lock(m_mutex);
        return m_text;
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

ProcessText g_processTicket;
ProcessText g_processTlsCertificate;

} // namespace

const TClassInfo& TSimpleObjectBroker::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TSimpleObjectBroker, TComponent>("TSimpleObjectBroker").Build();
    return info;
}

TSimpleObjectBroker::TSimpleObjectBroker(TComponent* owner)
    : TComponent(owner)
{
}

const TClassInfo& TSocketConnection::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TSocketConnection, TCustomRemoteServer>("TSocketConnection")
        .String("Address", &TSocketConnection::Address, &TSocketConnection::SetAddress)
        .Integer("Port", &TSocketConnection::Port, &TSocketConnection::SetPort, 211)
        .String("ServerGUID", &TSocketConnection::ServerGUID, &TSocketConnection::SetServerGUID)
        .String("ServerName", &TSocketConnection::ServerName, &TSocketConnection::SetServerName)
        .Object("ObjectBroker", &TSocketConnection::ObjectBroker, &TSocketConnection::SetObjectBroker)
        .Boolean("SupportCallbacks", &TSocketConnection::SupportCallbacks, &TSocketConnection::SetSupportCallbacks, false)
        .Integer("ConnectTimeout", &TSocketConnection::ConnectTimeout, &TSocketConnection::SetConnectTimeout)
        .Integer("CallTimeout", &TSocketConnection::CallTimeout, &TSocketConnection::SetCallTimeout)
        .Build();
    return info;
}

TSocketConnection::TSocketConnection(TComponent* owner)
    : TCustomRemoteServer(owner)
{
    // Taking the defaults from a fresh settings object keeps them equal to the client's own
    // instead of repeating the numbers here.
    const RpcClientSettings defaults;
    m_connectTimeoutMs = static_cast<int>(defaults.ConnectTimeout.count());
    m_callTimeoutMs = static_cast<int>(defaults.CallTimeout.count());
}

TSocketConnection::~TSocketConnection()
{
    // RpcClient is only forward-declared in the header, so the destructor has to be defined here,
    // where the type is complete.
    m_client.reset();
}

void TSocketConnection::SetPort(int port)
{
    // The range check lets DoConnect narrow the port to 16 bits without changing it; 65536 would
    // otherwise become 0.
    if (port < 0 || port > 65535)
        throw EDatabaseError(Name() + ": " + std::to_string(port) + " is not a port number");
    m_port = port;
}

void TSocketConnection::SetObjectBroker(TSimpleObjectBroker* broker)
{
    if (m_objectBroker == broker)
        return;
    // The notification moves with the pointer: the old broker is let go before the new one is
    // registered. Setting the same broker again returns early and registers nothing twice.
    if (m_objectBroker)
        RemoveFreeNotification(m_objectBroker);
    m_objectBroker = broker;
    if (m_objectBroker)
        FreeNotification(m_objectBroker);
}

void TSocketConnection::Notification(TComponent* component, TOperation operation)
{
    TCustomRemoteServer::Notification(component, operation);
    // Clears the pointer when the broker is removed, so that neither DoConnect nor a later
    // SetObjectBroker works with a destroyed component.
    if (operation == TOperation::opRemove && component == m_objectBroker)
        m_objectBroker = nullptr;
}

void TSocketConnection::SetConnectTimeout(int ms)
{
    if (ms <= 0)
        throw EDatabaseError(Name() + ": the connect time-out must be positive");
    m_connectTimeoutMs = ms;
}

void TSocketConnection::SetCallTimeout(int ms)
{
    if (ms <= 0)
        throw EDatabaseError(Name() + ": the call time-out must be positive");
    m_callTimeoutMs = ms;
}

void TSocketConnection::SetProcessTicket(const std::string& ticket)
{
    g_processTicket.Set(ticket);
}

std::string TSocketConnection::ProcessTicket()
{
    return g_processTicket.Get();
}

void TSocketConnection::SetProcessTlsCertificate(const std::string& file)
{
    g_processTlsCertificate.Set(file);
}

std::string TSocketConnection::ProcessTlsCertificate()
{
    return g_processTlsCertificate.Get();
}

Variant TSocketConnection::DoConnect()
{
    // An in-process object wins before any other setting is looked at, so the broker, callback and
    // ServerName checks below apply to socket connections only.
    if (m_serverObject)
        return Variant(m_serverObject);
    if (m_objectBroker)
        throw EDatabaseError(Name() + ": connecting through an object broker is not supported; clear ObjectBroker");
    if (m_supportCallbacks)
        throw EDatabaseError(Name() + ": server callbacks are not supported; clear SupportCallbacks");
    if (m_serverName.empty())
        throw EDatabaseError(Name() + ": ServerName names no server class");
    RpcClientSettings settings;
    settings.ConnectTimeout = std::chrono::milliseconds(m_connectTimeoutMs);
    settings.CallTimeout = std::chrono::milliseconds(m_callTimeoutMs);
    settings.TlsTrustFile = m_tlsCertificate.empty() ? ProcessTlsCertificate() : m_tlsCertificate;
    // The client stays local until every step has succeeded. If connecting, authenticating or
    // creating the object throws, it is destroyed here and m_client keeps its previous value.
    auto client = std::make_unique<RpcClient>(settings);
    client->Connect(m_address, static_cast<std::uint16_t>(m_port));
    const std::string ticket = m_ticket.empty() ? ProcessTicket() : m_ticket;
    // With no ticket at all the Authenticate call is skipped. Otherwise it has to come before
    // CreateObject, and a false answer ends the attempt.
    if (!ticket.empty() && !CallMethod(client->Root(), "Authenticate", {Variant(ticket)}).AsBoolean())
        throw EDatabaseError(Name() + ": the server at " + m_address + ":" + std::to_string(m_port)
                             + " refused the login ticket; log in again");
    Variant server = client->CreateObject(m_serverName);
    m_client = std::move(client);
    return server;
}

void TSocketConnection::DoDisconnect()
{
    // There is no client after an in-process connect, and then nothing is closed.
    if (m_client)
        m_client->Close();
    m_client.reset();
}

} // namespace plat
