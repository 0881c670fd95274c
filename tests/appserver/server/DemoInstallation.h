#pragma once

#include "platform/core/Variant.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace appsv::testing {

// A demo installation made by `pivotra install` in a temporary folder (fast
// password hashes), made the process's machine store; removed with the object.
class DemoInstallation {
public:
    // Extra options of `pivotra install` (e.g. a PostgreSQL database).
    explicit DemoInstallation(std::vector<std::string> options = {}, std::vector<std::string> environment = {});
    ~DemoInstallation();
    DemoInstallation(const DemoInstallation&) = delete;
    DemoInstallation& operator=(const DemoInstallation&) = delete;

    const std::string& Folder() const { return m_folder; }
    // Writes one setting of server/PivotraS.ini.
    void SetServerSetting(const std::string& section, const std::string& key, const std::string& value) const;
    // Everything the daemon logged to its files so far, oldest file first.
    std::string DaemonLogText() const;
    std::string StorePath() const { return m_folder + "/machine.ini"; }
    std::string ServerPath() const { return m_folder + "/server/"; }

private:
    std::string m_folder;
    std::optional<std::string> m_oldStore;
};

// The demo passwords the fixture installs with.
inline constexpr const char* kAdminPassword = "admin-test";
inline constexpr const char* kUserPassword = "user-test";

// Runs a program of the build (bin/<name>) with arguments; answers its exit
// status and what it wrote to standard output.
int RunTool(const std::string& program, const std::vector<std::string>& args, std::string* output = nullptr,
            const std::vector<std::string>& environment = {}, const std::string& input = {});
// The same with standard error in `output` too (withErrors), for refusals.
int RunToolTelling(const std::string& program, const std::vector<std::string>& args, std::string* output,
                   const std::vector<std::string>& environment, const std::string& input, bool withErrors);

// The six-element login array [program, user, company, database, option, flag].
plat::Variant LoginArray(const std::string& user, const std::string& company = "DEMO01",
                         const std::string& database = "DEMO01DB", const std::string& program = "WOPI27");

// The daemon `appsv08s` as a child process on a free loopback port.
class Daemon {
public:
    // Beside --port 0; `environment` entries NAME=VALUE are added to the
    // daemon's, and `launcher` (a program and its arguments) starts it.
    explicit Daemon(std::vector<std::string> options = {}, std::vector<std::string> environment = {},
                    std::vector<std::string> launcher = {});
    ~Daemon(); // SIGTERM, then waits
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    int Port() const { return m_port; }
    int Pid() const { return m_pid; }
    // Sends the signal and answers the exit status (-1 when killed by a signal).
    int Stop(int signal);

private:
    int m_pid = -1;
    int m_port = 0;
};

} // namespace appsv::testing

namespace appsv::testing {

// A demo installation on a fresh database of the storage tests' PostgreSQL
// cluster; not Ready (with the Reason) where PostgreSQL is not available.
class PgInstallation {
public:
    PgInstallation();
    ~PgInstallation();
    bool Ready() const { return m_install != nullptr; }
    const std::string& Reason() const { return m_reason; }
    DemoInstallation& Install() { return *m_install; }

private:
    std::string m_reason;
    std::string m_database;
    std::unique_ptr<DemoInstallation> m_install;
};

// The demo installation on SQLite, or on PostgreSQL as PgInstallation makes
// it, for the tests that run on both backends.
class BackendInstallation {
public:
    explicit BackendInstallation(bool postgres);
    // False when PostgreSQL was asked for and there is none (Reason says why).
    bool Ready() const { return m_sqlite || m_pg->Ready(); }
    const std::string& Reason() const { return m_pg->Reason(); }
    DemoInstallation& Install() { return m_sqlite ? *m_sqlite : m_pg->Install(); }

private:
    std::unique_ptr<DemoInstallation> m_sqlite;
    std::unique_ptr<PgInstallation> m_pg;
};

} // namespace appsv::testing
