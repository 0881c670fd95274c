#pragma once

#include "platform/db/ClientDataSet.h"
#include "platform/db/SocketConnection.h"

#include <memory>
#include <string>
#include <vector>

namespace appsv::testing {

// A client as the module is one: a connection (in process, or over TCP to a
// daemon after a host login with the password) and the client dataset
// "cdsMain" on the provider "pvdMain".
class ServerClient {
public:
    // port 0: in process (the server created by ProgID); else TCP to the daemon.
    ServerClient(int port, const std::string& user, const std::string& company = "DEMO01");
    ~ServerClient();

    int Connect(const std::string& company = "DEMO01", const std::string& database = "DEMO01DB");
    plat::TClientDataSet& Main() { return *m_main; }
    plat::TSocketConnection& Connection() { return *m_connection; }
    // Enters edit state, stamps the audit fields as the module does, sets
    // MB001 and posts.
    void EditMB001(const std::string& value);
    // ApplyUpdates(0); answers the refused rows' error codes.
    std::vector<int> Apply();
    // The record as the server holds it now, through a fresh fetch.
    std::string StoredMB001();

private:
    std::string m_user;
    std::unique_ptr<plat::TSocketConnection> m_connection;
    std::unique_ptr<plat::TClientDataSet> m_main;
    std::vector<int> m_codes;
};

// A login ticket from the daemon's host object for the user, company and password.
std::string HostLogin(int port, const std::string& user, const std::string& company, const std::string& password,
                      int* code = nullptr);

} // namespace appsv::testing
