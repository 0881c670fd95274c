/*
 * Runs the built programs as child processes and makes the temporary installations the server
 * tests work on. Spawn forks a program with pipes on its standard input and output: RunToolTelling
 * feeds a tool and collects its output to the end, while Daemon reads just the line that announces
 * the port and keeps the pid for Stop. DemoInstallation runs the installer and then points
 * QVX_MACHINE_STORE at the result, so a daemon must be constructed after it to inherit the
 * setting. PgInstallation puts the same class on a database that it creates and drops.
 */
#include "tests/appserver/server/DemoInstallation.h"

#include "tests/appserver/storage/PgCluster.h"

#include "platform/core/IniFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace appsv::testing {

namespace {

std::string Program(const std::string& name)
{
    return std::string(APPSV_BIN_DIR) + "/" + name;
}

// Starts the program with its standard input and output on pipes.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& environment,
            int& toChild, int& fromChild, bool withErrors = false)
{
    int in[2];
    int out[2];
    // With O_CLOEXEC the original pipe ends close at execv, while the copies dup2 makes on 0 and 1
    // stay open. Otherwise the child would hold the writing end of its own standard input and
    // never see it end.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (withErrors)
            dup2(out[1], 2);
        // This runs in the child, so the parent's environment stays as it was. putenv keeps the
        // pointer it gets, and the strings live until execv copies them.
        for (const std::string& entry : environment)
            putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and the buffered output
        // that the child copied from the test process.
        _exit(127);
    }
    close(in[0]);
    // The parent must drop its copy of the writing end, or its reads would never reach end of file
    // after the child exits.
    close(out[1]);
    toChild = in[1];
    fromChild = out[0];
    return pid;
}

int ExitStatus(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit code passes through unchanged; a child ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int RunTool(const std::string& program, const std::vector<std::string>& args, std::string* output,
            const std::vector<std::string>& environment, const std::string& input)
{
    return RunToolTelling(program, args, output, environment, input, false);
}

int RunToolTelling(const std::string& program, const std::vector<std::string>& args, std::string* output,
                   const std::vector<std::string>& environment, const std::string& input, bool withErrors)
{
    int toChild = -1;
    int fromChild = -1;
    const pid_t pid = Spawn(Program(program), args, environment, toChild, fromChild, withErrors);
    if (!input.empty() && write(toChild, input.data(), input.size()) < 0)
        throw std::runtime_error("cannot write to " + program);
    // Ends the tool's standard input; a tool that reads to the end would otherwise wait forever.
    close(toChild);
    std::string text;
    char buffer[4096];
    // The output is drained before the child is waited for, because a child blocked on a full pipe
    // would never exit.
    for (ssize_t n; (n = read(fromChild, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fromChild);
    if (output)
        *output = text;
    return ExitStatus(pid);
}

DemoInstallation::DemoInstallation(std::vector<std::string> options, std::vector<std::string> environment)
{
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/appsv_server_test_XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    m_folder = pattern;
    std::vector<std::string> args{"install", m_folder, "--demo", "--hash-cost", "minimal"};
    args.insert(args.end(), options.begin(), options.end());
    environment.push_back(std::string("QVX_DEMO_ADMIN_PASSWORD=") + kAdminPassword);
    environment.push_back(std::string("QVX_DEMO_USER_PASSWORD=") + kUserPassword);
    std::string output;
    const int status = RunTool("pivotra", args, &output, environment);
    if (status != 0) {
        // The destructor does not run when a constructor throws, so the folder is removed here.
        // The error_code keeps a failed removal from replacing the installer's own error.
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
        throw std::runtime_error("pivotra install failed with status " + std::to_string(status) + ": " + output);
    }
    // An unset variable leaves m_oldStore empty, which the destructor tells apart from one set to
    // an empty text. Installations that overlap must be destroyed in reverse order, or the later
    // destructor restores the path of a folder already removed.
    if (const char* old = std::getenv("QVX_MACHINE_STORE"))
        m_oldStore = old;
    setenv("QVX_MACHINE_STORE", StorePath().c_str(), 1);
}

DemoInstallation::~DemoInstallation()
{
    if (m_oldStore)
        setenv("QVX_MACHINE_STORE", m_oldStore->c_str(), 1);
    else
        unsetenv("QVX_MACHINE_STORE");
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}

void DemoInstallation::SetServerSetting(const std::string& section, const std::string& key,
                                        const std::string& value) const
{
    plat::TIniFile ini(ServerPath() + "PivotraS.ini");
    ini.WriteString(section, key, value);
    ini.UpdateFile();
}

std::string DemoInstallation::DaemonLogText() const
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(ServerPath() + "Log"))
        files.push_back(entry.path());
    // appsv08s_DAY.log.2 before .log.1 before .log
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.string() > b.string(); });
    std::string text;
    for (const auto& file : files) {
        std::stringstream content;
        content << std::ifstream(file).rdbuf();
        text += content.str();
    }
    return text;
}

plat::Variant LoginArray(const std::string& user, const std::string& company, const std::string& database,
                         const std::string& program)
{
    return plat::Variant::ArrayOf({plat::Variant(program), plat::Variant(user), plat::Variant(company),
                                   plat::Variant(database), plat::Variant(true), plat::Variant(false)});
}

Daemon::Daemon(std::vector<std::string> options, std::vector<std::string> environment,
               std::vector<std::string> launcher)
{
    int toChild = -1;
    int fromChild = -1;
    // Port 0 lets the system choose a free port, so several daemons can run side by side.
    options.insert(options.begin(), {"--port", "0"});
    if (launcher.empty()) {
        m_pid = Spawn(Program("appsv08s"), options, environment, toChild, fromChild);
    } else {
        // Both inserts go to the front, so the list is built backwards: the launcher's arguments,
        // the daemon's path, then its options. For prlimit this gives "--nofile=80:80 --
        // .../appsv08s --port 0". The launcher has to replace itself with the daemon, because
        // m_pid is the process that gets the signals.
        options.insert(options.begin(), Program("appsv08s"));
        options.insert(options.begin(), launcher.begin() + 1, launcher.end());
        m_pid = Spawn(launcher.front(), options, environment, toChild, fromChild);
    }
    close(toChild);
    // The daemon announces its port once it listens; EOF means it failed.
    std::string line;
    char c = 0;
    while (read(fromChild, &c, 1) == 1 && c != '\n')
        line += c;
    close(fromChild);
    // The port follows the last colon, so colons earlier in the line do no harm; a line ending in
    // ":40123" gives 40123.
    const auto colon = line.rfind(':');
    if (!line.starts_with("appsv08s listening on") || colon == std::string::npos) {
        // The destructor will not run after the throw, so the child is killed and reaped here.
        Stop(SIGKILL);
        throw std::runtime_error("the daemon did not start: '" + line + "'");
    }
    m_port = std::stoi(line.substr(colon + 1));
}

Daemon::~Daemon()
{
    if (m_pid > 0)
        Stop(SIGTERM);
}

int Daemon::Stop(int signal)
{
    if (m_pid <= 0)
        return -1;
    kill(m_pid, signal);
    const int status = ExitStatus(m_pid);
    // Once reaped, the pid may be given to another process. Clearing it makes a second Stop return
    // -1 without sending anything.
    m_pid = -1;
    return status;
}

} // namespace appsv::testing


namespace appsv::testing {

PgInstallation::PgInstallation()
{
    // Without a server, m_install stays null and Ready() is false, which lets the test skip with
    // m_reason.
    const PgServer* server = SharedPgServer(m_reason);
    if (!server)
        return;
    m_database = CreateDatabase(*server);
    m_install = std::make_unique<DemoInstallation>(
        std::vector<std::string>{"--db-type", "postgresql", "--db-server", server->Host + ":" + std::to_string(server->Port),
                                 "--db-name", m_database, "--db-user", server->User},
        std::vector<std::string>{"QVX_DEMO_DB_PASSWORD=" + server->Password});
}

PgInstallation::~PgInstallation()
{
    // Members are destroyed only after this body, so the installation is released explicitly
    // before its database is dropped. A daemon using it has to be stopped earlier still.
    m_install.reset();
    std::string reason;
    if (!m_database.empty())
        if (const PgServer* server = SharedPgServer(reason))
            DropDatabase(*server, m_database);
}

BackendInstallation::BackendInstallation(bool postgres)
{
    // Exactly one of the two pointers gets set. Ready and Install look at m_sqlite first; Reason
    // goes straight to m_pg, so it may be called only when PostgreSQL was asked for.
    if (postgres)
        m_pg = std::make_unique<PgInstallation>();
    else
        m_sqlite = std::make_unique<DemoInstallation>();
}

} // namespace appsv::testing
