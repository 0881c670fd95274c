#pragma once

#include "host/HostInstallation.h"
#include "platform/core/Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class TSocketConnection;
}

namespace kestor {

class ModuleRunner;

// What a program login on the program server answered: the Connect code
// and, when accepted, the rights text "POWER_DATA" of the session data.
struct ProgramAccess {
    int Code = 0;
    std::string PowerData;
};

// A company the login window offers, and a program of the menu.
struct CompanyChoice {
    std::string Id;
    std::string Name; // GB
};
struct ProgramEntry {
    std::string Id;
    std::string Title;        // GB
    std::string EnglishTitle;
};

// One user's session of the shell: the installation, the connection to the
// application server's host services, the login and what the Manager and
// its services share (the log, script mode, the program runner).
class HostSession {
public:
    explicit HostSession(HostInstallation installation);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    const HostInstallation& Installation() const { return m_installation; }

    // Connects to the first server of the list (in process when it is
    // exactly 127.0.0.1); does nothing when connected.
    void Connect();
    bool Connected() const;
    // The password login: 0 accepted, else the server's refusal code. An
    // accepted login over TCP becomes the process's login ticket, so that
    // the modules' own connections carry it.
    int Login(const std::string& user, const std::string& company, const std::string& password);
    bool LoggedIn() const { return !m_user.empty(); }
    // Ends the login: the server revokes its ticket, so that it is of no use
    // to anyone once the shell is gone. The session ends with it.
    void Logout();
    // The companies the user may log in to; none for a wrong password.
    std::vector<CompanyChoice> UserCompanies(const std::string& user, const std::string& password);
    // The programs the logged-in user has rights to, by ID.
    std::vector<ProgramEntry> Programs();
    // The host-services object; connects first.
    plat::Variant Host();
    // Logs in to the program server for the program as the session's user,
    // as the module will, and reads the rights text.
    ProgramAccess CheckProgram(const std::string& programId);

    const std::string& User() const { return m_user; }
    const std::string& Company() const { return m_company; }
    const std::string& Database() const { return m_database; }
    void SetDatabase(const std::string& database) { m_database = database; }
    bool EnglishTexts() const { return m_installation.UICodePage == "437"; }

    // Lines for the shell's log (notifications, help requests, launches).
    void Log(const std::string& line) const;
    std::function<void(const std::string&)> OnLog;
    // Help keys asked for, as "prefix key", in script mode.
    bool ScriptMode = false;
    std::vector<std::string> HelpRequests;
    // Runs programs for ExecWork; set by the shell.
    ModuleRunner* Runner = nullptr;

private:
    std::unique_ptr<plat::TSocketConnection> OpenConnection(const std::string& serverName) const;

    HostInstallation m_installation;
    std::unique_ptr<plat::TSocketConnection> m_host;
    std::string m_user;
    std::string m_company;
    std::string m_database;
};

} // namespace kestor
