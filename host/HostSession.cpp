/*
 * Holds the shell's login at the host server and turns the server's array answers into plain
 * structures. One connection is opened on first use and kept; Host() gives access to it, while
 * CheckProgram opens another for each check. The certificate and the ticket are set for the whole
 * process, so they also reach connections made elsewhere in it. Login has to succeed before
 * CheckProgram, which sends the stored user, company and database.
 */
#include "host/HostSession.h"

#include "platform/automation/OleCall.h"
#include "platform/automation/OleClassRegistry.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/db/SocketConnection.h"

#include <iostream>

namespace kestor {

namespace {

constexpr const char* kHostServices = "APPSV08S.HostServices";
constexpr const char* kProgramServer = "APPSV08S.Class1";
constexpr const char* kInProcessAddress = "127.0.0.1";

// Finds a value among lines of the form name=value, ended by LF or CRLF. In
// "A=1\r\nPOWER_DATA=x=y" the name POWER_DATA gives "x=y", as only the first "=" splits. Names
// match without regard to case, the first match wins, and an absent name gives an empty string.
std::string SessionEntry(const std::string& sessionText, const std::string& name)
{
    std::string::size_type start = 0;
    while (start < sessionText.size()) {
        auto end = sessionText.find('\n', start);
        if (end == std::string::npos)
            end = sessionText.size();
        std::string line = sessionText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto equals = line.find('=');
        if (equals != std::string::npos && plat::SameText(line.substr(0, equals), name))
            return line.substr(equals + 1);
        start = end + 1;
    }
    return {};
}

// The elements of a one-dimensional array, or none.
std::vector<plat::Variant> Elements(const plat::Variant& array)
{
    // An answer of another shape gives no elements, so callers end up with an empty list instead
    // of an error.
    std::vector<plat::Variant> elements;
    if (array.IsArray() && array.DimCount() == 1)
        for (int i = array.LowBound(1); i <= array.HighBound(1); ++i)
            elements.push_back(array.At(i));
    return elements;
}

// A row shorter than expected reads as empty text in the missing columns.
std::string Text(const std::vector<plat::Variant>& row, std::size_t index)
{
    return index < row.size() ? row[index].AsString() : std::string();
}

} // namespace

HostSession::HostSession(HostInstallation installation)
    : m_installation(std::move(installation))
{
    // The module's own connections are made in this process and trust the same certificate.
    plat::TSocketConnection::SetProcessTlsCertificate(m_installation.TlsCertificate);
}

HostSession::~HostSession()
{
    // An exception that left a destructor would end the program, so a failed logout is only
    // logged.
    try {
        Logout();
    } catch (const plat::Exception& e) {
        // The server may be gone already; its ticket then expires.
        Log("logout failed: " + e.Message());
    }
}

void HostSession::Logout()
{
    if (!LoggedIn())
        return;
    // The user and the ticket are dropped before the server is called, so they are gone even if
    // that call raises.
    m_user.clear();
    plat::TSocketConnection::SetProcessTicket(std::string());
    // No connection is opened merely to log out.
    if (m_host && m_host->Connected())
        plat::CallMethod(m_host->AppServer(), "Logout");
}

std::unique_ptr<plat::TSocketConnection> HostSession::OpenConnection(const std::string& serverName) const
{
    auto connection = std::make_unique<plat::TSocketConnection>(nullptr);
    // front() needs a list that is not empty, which HostInstallation::Read ensures. Only the first
    // server is used.
    const std::string& address = m_installation.Servers.front();
    connection->SetServerName(serverName);
    // Exactly this text selects a server object created inside this process, with no address, port
    // or Open. Another spelling such as "localhost" goes through the socket.
    if (address == kInProcessAddress) {
        connection->SetAppServer(plat::CreateOleObject(serverName));
        return connection;
    }
    connection->SetAddress(address);
    connection->SetPort(m_installation.ServerPort);
    connection->Open();
    return connection;
}

void HostSession::Connect()
{
    // m_host is set only after OpenConnection has returned, so a failed attempt leaves it null and
    // the next call tries again.
    if (!m_host)
        m_host = OpenConnection(kHostServices);
}

bool HostSession::Connected() const
{
    return m_host != nullptr;
}

plat::Variant HostSession::Host()
{
    Connect();
    return m_host->AppServer();
}

int HostSession::Login(const std::string& user, const std::string& company, const std::string& password)
{
    plat::Variant ticket;
    // Code 0 means success, and the server returns the ticket through the reference. With another
    // code the stored login stays as it was and the caller gets the code.
    const int code = plat::CallMethod(Host(), "Login", {user, company, password, plat::Variant::Ref(ticket)}).AsInt();
    if (code != 0)
        return code;
    m_user = user;
    m_company = company;
    // Without a database set, company "A1" gives "A1DB".
    if (m_database.empty())
        m_database = company + "DB";
    // If the server returns no ticket, the process ticket is left alone.
    if (!ticket.IsClear())
        plat::TSocketConnection::SetProcessTicket(ticket.AsString());
    return 0;
}

std::vector<CompanyChoice> HostSession::UserCompanies(const std::string& user, const std::string& password)
{
    std::vector<CompanyChoice> companies;
    for (const plat::Variant& entry : Elements(plat::CallMethod(Host(), "UserCompanies", {user, password}))) {
        const auto row = Elements(entry);
        companies.push_back({Text(row, 0), Text(row, 1)});
    }
    return companies;
}

std::vector<ProgramEntry> HostSession::Programs()
{
    std::vector<ProgramEntry> programs;
    for (const plat::Variant& entry : Elements(plat::CallMethod(Host(), "Programs"))) {
        const auto row = Elements(entry);
        programs.push_back({Text(row, 0), Text(row, 1), Text(row, 2)});
    }
    return programs;
}

ProgramAccess HostSession::CheckProgram(const std::string& programId)
{
    // This connection belongs to the one check and is released on return; m_host is not touched.
    auto connection = OpenConnection(kProgramServer);
    plat::Variant login = plat::Variant::ArrayOf({programId, m_user, m_company, m_database, 0, false});
    ProgramAccess access;
    access.Code = plat::CallMethod(connection->AppServer(), "Connect", {plat::Variant::Ref(login)}).AsInt();
    // The session text is asked for only after Connect has accepted the program; on a refusal the
    // caller gets just the code.
    if (access.Code == 0)
        access.PowerData = SessionEntry(plat::CallMethod(connection->AppServer(), "SvrData").AsString(), "POWER_DATA");
    return access;
}

// Does nothing while no OnLog handler is set, so callers need not check for one.
void HostSession::Log(const std::string& line) const
{
    if (OnLog)
        OnLog(line);
}

} // namespace kestor
