/*
 * Plays the client side for the server tests, either in process or over TCP. Over TCP a host login
 * first yields a ticket, which the session connection then carries; in process there is no ticket.
 * After construction a test calls Connect, opens the dataset, edits, and applies the changes, with
 * refused rows reported through a callback that collects their codes.
 */
#include "tests/appserver/server/ServerClient.h"

#include "tests/appserver/server/DemoInstallation.h"

#include "platform/automation/OleCall.h"
#include "platform/automation/OleClassRegistry.h"
#include "platform/db/Field.h"

#include <cmath>

namespace appsv::testing {

using plat::Variant;

std::string HostLogin(int port, const std::string& user, const std::string& company, const std::string& password,
                      int* code)
{
    plat::TSocketConnection host(nullptr);
    host.SetAddress("127.0.0.1");
    host.SetPort(port);
    host.SetServerName("APPSV08S.HostServices");
    host.Open();
    Variant ticket;
    // The server writes the ticket through the reference. A result of 0 means accepted; otherwise
    // the caller gets an empty text.
    const int result = plat::CallMethod(host.AppServer(), "Login", {user, company, password, Variant::Ref(ticket)}).AsInt();
    if (code)
        *code = result;
    return result == 0 ? ticket.AsString() : std::string();
}

ServerClient::ServerClient(int port, const std::string& user, const std::string& company)
    : m_user(user)
    , m_connection(std::make_unique<plat::TSocketConnection>(nullptr))
    , m_main(std::make_unique<plat::TClientDataSet>(nullptr))
{
    m_connection->SetServerName("APPSV08S.Class1");
    if (port == 0) {
        m_connection->SetAppServer(plat::CreateOleObject("APPSV08S.Class1"));
    } else {
        m_connection->SetAddress("127.0.0.1");
        m_connection->SetPort(port);
        // The ticket is set before Open, so that the connection has it when it is made. A failed
        // login gives an empty ticket here and is not reported at this point.
        m_connection->SetTicket(HostLogin(port, user, company, user == "ADMIN" ? kAdminPassword : kUserPassword));
        m_connection->Open();
    }
    m_main->SetRemoteServer(m_connection.get());
    m_main->SetProviderName("pvdMain");
    // Runs during ApplyUpdates for a refused row. Cancelling keeps the error from needing an
    // answer, so Apply can return the code.
    m_main->OnReconcileError = [this](plat::TClientDataSet*, plat::EReconcileError& e, plat::TUpdateKind,
                                      plat::TReconcileAction& action) {
        m_codes.push_back(e.ErrorCode());
        action = plat::raCancel;
    };
}

ServerClient::~ServerClient()
{
    // The dataset holds a plain pointer to the connection, so it has to go first.
    m_main.reset();
    m_connection.reset();
}

int ServerClient::Connect(const std::string& company, const std::string& database)
{
    Variant login = LoginArray(m_user, company, database);
    return plat::CallMethod(m_connection->AppServer(), "Connect", {Variant::Ref(login)}).AsInt();
}

void ServerClient::EditMB001(const std::string& value)
{
    plat::TClientDataSet& cds = *m_main;
    cds.Edit();
    cds.FieldByName("MODIFIER")->SetAsString(m_user);
    cds.FieldByName("MODI_DATE")->SetAsString("20261218093000000");
    // The field is read as a floating-point number, so it is rounded before counting on. The
    // counter wraps: 41 becomes 42, and 999 becomes 0.
    const int flag = static_cast<int>(std::lround(cds.FieldByName("FLAG")->AsFloat()));
    cds.FieldByName("FLAG")->SetAsFloat((flag + 1) % 1000);
    cds.FieldByName("MB001")->SetAsString(value);
    cds.Post();
}

std::vector<int> ServerClient::Apply()
{
    m_codes.clear();
    m_main->ApplyUpdates(0);
    return m_codes;
}

std::string ServerClient::StoredMB001()
{
    // A second dataset has none of the edits pending in m_main, so its value comes from the
    // server.
    plat::TClientDataSet fresh(nullptr);
    fresh.SetRemoteServer(m_connection.get());
    fresh.SetProviderName("pvdMain");
    fresh.Open();
    return fresh.FieldByName("MB001")->AsString();
}

} // namespace appsv::testing
