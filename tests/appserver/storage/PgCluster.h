#pragma once

#include <memory>
#include <string>

namespace appsv::testing {

// Where a test PostgreSQL server listens and how to log in as its superuser.
struct PgServer {
    std::string Host = "127.0.0.1";
    int Port = 0;
    std::string User;
    std::string Password;
};

// A throw-away PostgreSQL cluster in a temporary folder, listening only on
// the loopback address. PostgreSQL refuses to run as root, so under root the
// server runs as the system user "qvxpg" (created when missing).
class PgCluster {
public:
    // Starts a fresh cluster; nullptr when PostgreSQL is not installed or does
    // not start, with the reason in `reason`.
    static std::unique_ptr<PgCluster> Start(std::string& reason);
    ~PgCluster();

    const PgServer& Server() const { return m_server; }
    const std::string& Folder() const { return m_folder; }

    // Writes what another process needs to use (and stop) this cluster; the
    // cluster then outlives this object until StopFromInfo.
    void SaveInfo(const std::string& path);
    static void StopFromInfo(const std::string& path);

private:
    PgCluster() = default;
    void Stop();

    PgServer m_server;
    std::string m_folder;
    std::string m_binDir;
    std::string m_runAs; // empty: the current user
    bool m_owned = true;
};

// The server the tests of this program use: the cluster named by the file in
// QVX_PG_CLUSTER_INFO (started by the CTest fixture, shared by every test of
// the run), else one cluster started on first use and stopped at exit.
// nullptr with a reason when there is none.
const PgServer* SharedPgServer(std::string& reason);

// A new, empty database on the server; dropped by DropDatabase.
std::string CreateDatabase(const PgServer& server);
void DropDatabase(const PgServer& server, const std::string& name);

} // namespace appsv::testing
