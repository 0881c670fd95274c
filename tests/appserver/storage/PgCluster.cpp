/*
 * Provides a throwaway PostgreSQL server for the storage tests, with a fresh database for each
 * request. Starting one finds the installed binaries, makes a temporary folder, runs initdb and
 * then pg_ctl, switching to an unprivileged user when the tests run as root. The folder and the
 * port together record how far this got, and stopping relies on them to clean up after success and
 * failure alike. A running cluster can also be handed to other processes through an info file,
 * which is read back to connect to it or to stop it.
 */
#include "tests/appserver/storage/PgCluster.h"

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace appsv::testing {

namespace {

// Used only when the tests run as root; otherwise the server runs as the current user.
constexpr const char* kServiceUser = "qvxpg";
constexpr const char* kSuperuser = "qvxtest";

// Runs a program with its arguments (no shell), output appended to `log`;
// answers its exit status, -1 when it could not run.
int Run(const std::vector<std::string>& argv, const std::string& log)
{
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // Opened for appending, because several commands share one log and a later one must not
        // erase the messages of an earlier one.
        int fd = open(log.empty() ? "/dev/null" : log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        // Standard input is empty, so a program that asks a question gets end of file instead of
        // hanging the test run.
        int null = open("/dev/null", O_RDONLY);
        if (null >= 0)
            dup2(null, 0);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        // execvp finds the end of the arguments by this null pointer.
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if the program could not be executed. The caller then sees 127, while -1
        // stands for a failed fork or a child ended by a signal.
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Picks the highest version folder that has both initdb and pg_ctl. Versions are compared as
// numbers, so 16 beats 9.6, which counts as 9; as text the order would be reversed. If the parent
// folder is missing the loop does not run and the answer is empty.
std::string FindBinDir()
{
    std::error_code ec;
    std::string best;
    int bestVersion = -1;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        fs::path bin = entry.path() / "bin";
        if (!fs::exists(bin / "initdb") || !fs::exists(bin / "pg_ctl"))
            continue;
        int version = std::atoi(entry.path().filename().c_str());
        if (version > bestVersion) {
            bestVersion = version;
            best = bin.string();
        }
    }
    return best;
}

// The unprivileged user to run the server as when we are root.
bool EnsureServiceUser(std::string& reason)
{
    if (getpwnam(kServiceUser))
        return true;
    Run({ "useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin",
            kServiceUser },
        "");
    // Whether the user exists now is what counts, not the exit status of useradd: another process
    // may have created it in the meantime.
    if (getpwnam(kServiceUser))
        return true;
    reason = std::string("cannot create the system user ") + kServiceUser + " to run PostgreSQL as";
    return false;
}

int FreeLoopbackPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in addr {};
    // The port is left at zero, which makes the system choose a free one; getsockname then tells
    // which. A result of 0 means that no port could be had.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

// Gives two digits per byte, so 16 bytes make 32 characters; the value 0xa7 becomes a7.
std::string RandomHex(int bytes)
{
    std::random_device device;
    std::string out;
    const char* digits = "0123456789abcdef";
    for (int i = 0; i < bytes; ++i) {
        unsigned value = device() & 0xff;
        out += digits[value >> 4];
        out += digits[value & 0xf];
    }
    return out;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Wraps a command so that it runs as another user; with an empty user it is returned unchanged.
// The double dash ends runuser's own options, so that -D and the like reach the command.
std::vector<std::string> AsUser(const std::string& user, std::vector<std::string> argv)
{
    if (user.empty())
        return argv;
    std::vector<std::string> wrapped { "runuser", "-u", user, "--" };
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

// Hands over the folder and what it holds so far. mkdtemp makes the folder accessible to its owner
// only, so without this the service user could not even enter it.
void ChownTree(const std::string& path, const std::string& user)
{
    passwd* pw = getpwnam(user.c_str());
    if (!pw)
        return;
    if (chown(path.c_str(), pw->pw_uid, pw->pw_gid) != 0)
        return;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(path, ec))
        if (chown(entry.path().c_str(), pw->pw_uid, pw->pw_gid) != 0)
            return;
}

PGconn* ConnectAdmin(const PgServer& server, std::string& error)
{
    std::string port = std::to_string(server.Port);
    const char* keys[] = { "host", "port", "dbname", "user", "password", "connect_timeout", nullptr };
    const char* values[] = { server.Host.c_str(), port.c_str(), "postgres", server.User.c_str(),
        server.Password.c_str(), "30", nullptr };
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    // libpq hands out a connection object even when connecting fails, so it is finished here too,
    // after its message has been copied. On success the caller must finish it.
    if (PQstatus(conn) != CONNECTION_OK) {
        error = PQerrorMessage(conn);
        PQfinish(conn);
        return nullptr;
    }
    return conn;
}

// Runs one statement on a connection of its own. Only a command without a result set counts as
// success; a SELECT would be reported as failed.
bool Exec(const PgServer& server, const std::string& sql, std::string& error)
{
    PGconn* conn = ConnectAdmin(server, error);
    if (!conn)
        return false;
    PGresult* result = PQexec(conn, sql.c_str());
    bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok)
        error = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(conn);
    return ok;
}

} // namespace

std::unique_ptr<PgCluster> PgCluster::Start(std::string& reason)
{
    std::string bin = FindBinDir();
    if (bin.empty()) {
        reason = "PostgreSQL server binaries not found under /usr/lib/postgresql/*/bin (install the postgresql package)";
        return nullptr;
    }
    std::unique_ptr<PgCluster> cluster(new PgCluster());
    cluster->m_binDir = bin;
    // Both initdb and the server refuse to run as root.
    if (geteuid() == 0) {
        if (!EnsureServiceUser(reason))
            return nullptr;
        cluster->m_runAs = kServiceUser;
    }
    // A writable array, because mkdtemp replaces the X characters with the name it has chosen.
    char folder[] = "/tmp/qvxpg-XXXXXX";
    if (!mkdtemp(folder)) {
        reason = "cannot create a temporary folder for the cluster";
        return nullptr;
    }
    // From here on every early return removes the folder through the destructor.
    cluster->m_folder = folder;
    // The server writes its own log; it must not exist yet, so that it is
    // created by the user the server runs as.
    std::string log = cluster->m_folder + "/server.log";
    std::string setupLog = cluster->m_folder + "/setup.log";
    std::string pwfile = cluster->m_folder + "/pwfile";
    cluster->m_server.User = kSuperuser;
    cluster->m_server.Password = RandomHex(16);
    // The temporary stream is closed at the end of the statement, so the password is on disk
    // before initdb reads it. The file must also exist before the folder changes owner, or the
    // service user could not be sure to read it.
    std::ofstream(pwfile) << cluster->m_server.Password << "\n";
    if (!cluster->m_runAs.empty())
        ChownTree(cluster->m_folder, cluster->m_runAs);

    std::string data = cluster->m_folder + "/data";
    // Connections over TCP need the password, while those through the local socket do not. The
    // superuser named here is the one the tests connect as.
    int rc = Run(AsUser(cluster->m_runAs,
                     { bin + "/initdb", "-D", data, "-U", kSuperuser, "--pwfile=" + pwfile, "--auth-local=trust",
                         "--auth-host=scram-sha-256", "-E", "UTF8", "--locale=C", "--no-sync" }),
        setupLog);
    if (rc != 0) {
        reason = "initdb failed (exit " + std::to_string(rc) + "): " + ReadFile(setupLog);
        return nullptr; // the destructor removes the folder
    }
    // A port found free may be taken before the server binds it: try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        int port = FreeLoopbackPort();
        // Syncing to disk is turned off for speed, which is acceptable only because the data is
        // deleted afterwards. The socket goes into the cluster's folder, so it needs no shared
        // directory and disappears with it.
        std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port) + " -k " + cluster->m_folder
            + " -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200";
        // With -w pg_ctl returns only when the server is up or 60 seconds have passed, so an exit
        // status of 0 means that clients can connect.
        rc = Run(AsUser(cluster->m_runAs, { bin + "/pg_ctl", "-D", data, "-l", log, "-w", "-t", "60", "-o", options,
                                              "start" }),
            setupLog);
        if (rc == 0) {
            // The port is recorded only once the server runs, as Stop takes a port other than 0 to
            // mean that there is a server to shut down.
            cluster->m_server.Port = port;
            return cluster;
        }
    }
    reason = "the PostgreSQL server did not start: " + ReadFile(log) + ReadFile(setupLog);
    return nullptr;
}

PgCluster::~PgCluster()
{
    if (m_owned)
        Stop();
}

void PgCluster::Stop()
{
    // An empty folder name means that nothing was created or that it has been stopped already, so
    // calling this twice does no harm.
    if (m_folder.empty())
        return;
    std::string data = m_folder + "/data";
    // The server has to be gone before its files are deleted. An immediate stop skips the orderly
    // shutdown, whose only gain would be data that is removed next.
    if (m_server.Port != 0)
        Run(AsUser(m_runAs, { m_binDir + "/pg_ctl", "-D", data, "-m", "immediate", "-w", "stop" }), "");
    std::error_code ec;
    fs::remove_all(m_folder, ec);
    m_folder.clear();
}

void PgCluster::SaveInfo(const std::string& path)
{
    // It holds the superuser's password: for this user's eyes only.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        // The mode given to open applies only to a file it creates; this also narrows one that
        // existed before. The stream below then rewrites the contents and keeps the mode.
        fchmod(fd, 0600);
        ::close(fd);
    }
    std::ofstream out(path);
    out << "available=1\nhost=" << m_server.Host << "\nport=" << m_server.Port << "\nuser=" << m_server.User
        << "\npassword=" << m_server.Password << "\nfolder=" << m_folder << "\nbin=" << m_binDir << "\nrunas=" << m_runAs
        << "\n";
    // The cluster now outlives this object: the destructor leaves it running, and whoever holds
    // the info file has to end it with StopFromInfo.
    m_owned = false;
}

namespace {

// Splits each line at its first equals sign, so a value may contain more of them. Lines without
// one are skipped, and a missing file gives an empty map.
std::map<std::string, std::string> ReadInfo(const std::string& path)
{
    std::map<std::string, std::string> info;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        auto eq = line.find('=');
        if (eq != std::string::npos)
            info[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return info;
}

} // namespace

void PgCluster::StopFromInfo(const std::string& path)
{
    std::map<std::string, std::string> info = ReadInfo(path);
    if (info["available"] == "1" && !info["folder"].empty()) {
        // Rebuilds just enough of a cluster for Stop to work. Stop clears the folder name, so the
        // destructor that runs afterwards finds nothing left to do.
        PgCluster cluster;
        cluster.m_folder = info["folder"];
        cluster.m_binDir = info["bin"];
        cluster.m_runAs = info["runas"];
        cluster.m_server.Port = std::atoi(info["port"].c_str());
        cluster.Stop();
    }
    std::error_code ec;
    fs::remove(path, ec);
}

// Settles once per process where the server comes from and remembers a failure too, so later tests
// get the same reason at once instead of each trying to start a server. The pointer refers to a
// static and stays valid until the process ends.
const PgServer* SharedPgServer(std::string& reason)
{
    static std::string why;
    static std::unique_ptr<PgCluster> own;
    static PgServer shared;
    static int state = 0; // 0 not tried, 1 ready, 2 unavailable
    if (state == 0) {
        // If the variable names an existing file, its word is final: a cluster marked unavailable
        // there is not replaced by one of our own.
        const char* infoPath = std::getenv("QVX_PG_CLUSTER_INFO");
        if (infoPath && fs::exists(infoPath)) {
            std::map<std::string, std::string> info = ReadInfo(infoPath);
            if (info["available"] == "1") {
                shared = { info["host"], std::atoi(info["port"].c_str()), info["user"], info["password"] };
                state = 1;
            } else {
                why = info["reason"];
                state = 2;
            }
        } else {
            // Held in a static, so the server this process started is stopped and its folder
            // removed when the process exits normally.
            own = PgCluster::Start(why);
            if (own) {
                shared = own->Server();
                state = 1;
            } else {
                state = 2;
            }
        }
    }
    if (state == 2) {
        reason = why;
        return nullptr;
    }
    return &shared;
}

// The name joins process id, counter and six random hex digits, such as t_4242_1_a3f09c, so
// processes sharing a server do not collide. Being built from template0, the database can have
// UTF8 whatever encoding template1 uses.
std::string CreateDatabase(const PgServer& server)
{
    static std::atomic<int> counter { 0 };
    // Our own name, of letters, digits and underscores only.
    std::string name = "t_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_" + RandomHex(3);
    std::string error;
    if (!Exec(server, "CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8'", error))
        throw std::runtime_error("CREATE DATABASE failed: " + error);
    return name;
}

void DropDatabase(const PgServer& server, const std::string& name)
{
    std::string error;
    // FORCE disconnects sessions that are still open, which would otherwise block the drop. The
    // result is ignored, so a failed cleanup does not fail a test.
    Exec(server, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)", error);
}

} // namespace appsv::testing
