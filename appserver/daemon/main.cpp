// appsv08s: the application server daemon. Serves APPSV08S.Class1,
// PickListS.Class1 and APPSV08S.HostServices over TCP (docs/appserver.md).
#include "appserver/daemon/DaemonLog.h"
#include "appserver/server/InstalledServer.h"
#include "appserver/server/ServerRoot.h"
#include "platform/automation/RpcServer.h"

#include <charconv>
#include <csignal>
#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>

#include <sys/resource.h>

namespace {

// What the command line asked for. An empty optional means the option was not given, so Serve can
// tell that apart from a given value and fall back to the installation's setting. Info points into
// argv, which lives as long as the process.
struct Options {
    std::string Listen = "127.0.0.1";
    std::optional<int> Port; // default: [DBPasswordCtrl] ServerPort
    int PoolSize = 16;
    int MaxConnections = 256;
    std::optional<int> Threads; // default: one per database connection, as each call may hold one
    std::optional<int> IdleTimeout; // seconds; default: [Remoting] IdleTimeout of PivotraS.ini
    bool AllowPlaintext = false; // or [Remoting] AllowPlaintext
    std::string_view Info; // --help or --version: print and exit
};

constexpr const char* kUsage = "usage: appsv08s [--listen ADDRESS] [--port N] [--pool N] [--max-connections N] [--threads N]\n"
                               "                [--idle-timeout SECONDS] [--allow-plaintext]\n"
                               "       appsv08s --help | --version\n";

constexpr const char* kHelp =
    "Serves APPSV08S.Class1, PickListS.Class1 and APPSV08S.HostServices over TCP\n"
    "for the installation the machine store names (QVX_MACHINE_STORE).\n"
    "  --listen ADDRESS       address to listen on (default 127.0.0.1)\n"
    "  --port N               port (default [DBPasswordCtrl] ServerPort of PivotraS.ini; 0: any free one)\n"
    "  --pool N               database connections (default 16)\n"
    "  --max-connections N    clients at once (default 256)\n"
    "  --threads N            threads serving the connections (default: the pool size)\n"
    "  --idle-timeout SECONDS closes a connection silent that long between calls\n"
    "                         (default [Remoting] IdleTimeout of PivotraS.ini, 600)\n"
    "  --allow-plaintext      listen beyond the loopback address without TLS\n"
    "SIGTERM or SIGINT stops it; SIGHUP reopens its log file.\n";

int Usage(const std::string& problem)
{
    std::cerr << "appsv08s: " << problem << "\n" << kUsage;
    return 1;
}

// Accepts a number only when it fills the whole text and lies within low and high: "80x", an empty
// text and an overflowing number all fail. value may have been written even when the answer is
// false, so callers use it only on true.
bool ReadNumber(std::string_view text, int low, int high, int& value)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// Returns the problem as text, or nothing when the arguments are usable. An option given twice
// keeps its last value.
std::optional<std::string> Parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--allow-plaintext") {
            options.AllowPlaintext = true;
            continue;
        }
        // Ends parsing at once, so whatever follows is not looked at and can't cause an error.
        if (name == "--help" || name == "--version") {
            options.Info = name;
            return std::nullopt;
        }
        // Every option past this point takes a value, so the next argument is consumed as one
        // whatever it looks like.
        if (i + 1 >= argc)
            return "missing value after " + std::string(name);
        const std::string_view value = argv[++i];
        int number = 0;
        // A value out of range makes its branch fail and falls through to the last one, so "--port
        // 70000" is reported as "bad option --port 70000".
        if (name == "--listen")
            options.Listen = value;
        else if (name == "--port" && ReadNumber(value, 0, 65535, number))
            options.Port = number;
        else if (name == "--pool" && ReadNumber(value, 1, 1024, number))
            options.PoolSize = number;
        else if (name == "--max-connections" && ReadNumber(value, 1, 100000, number))
            options.MaxConnections = number;
        else if (name == "--threads" && ReadNumber(value, 1, 256, number))
            options.Threads = number;
        else if (name == "--idle-timeout" && ReadNumber(value, 1, 7 * 24 * 3600, number))
            options.IdleTimeout = number;
        else
            return "bad option " + std::string(name) + " " + std::string(value);
    }
    return std::nullopt;
}

// Each connection holds a descriptor: take what the hard limit allows.
void RaiseDescriptorLimit(std::size_t connections)
{
    rlimit limit{};
    // The extra 64 leave room for descriptors other than the clients' own. With 256 connections
    // 320 are wanted; a limit already that high is left alone.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= connections + 64)
        return;
    // An unprivileged process can't go above the hard limit, so a hard limit of 256 yields 256
    // here and the daemon carries on with fewer.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, connections + 64);
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Runs the daemon from start to stop and returns its exit code: 0 after a stop signal, 2 when it
// refuses to listen without TLS. The order of the locals matters, since they are destroyed in
// reverse: the server goes first, then the context, and the log that both write to goes last.
int Serve(const Options& options)
{
    // Blocked before any thread starts, so that only sigwait below sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    // New threads inherit this mask. A signal left unblocked in one of them could be delivered
    // there and end the process instead of waking sigwait.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of killing
    // the daemon.
    std::signal(SIGPIPE, SIG_IGN);

    const appsv::InstalledServer installed = appsv::ReadInstalledServer();
    appsv::DaemonLog log({installed.ServerPath + "Log", installed.LogMaxBytes, installed.LogKeep});
    // Holds the log by reference, so the log must outlive whatever keeps a copy of this function.
    auto write = [&log](const std::string& line) { log.Write(line); };

    appsv::ServerContext::Options contextOptions;
    contextOptions.Database = installed.Database;
    contextOptions.PoolSize = static_cast<std::size_t>(options.PoolSize);
    contextOptions.RequireTicket = true;
    contextOptions.Log = write;
    contextOptions.Throttle = installed.Throttle;
    auto context = std::make_shared<appsv::ServerContext>(std::move(contextOptions));

    plat::RpcServerSettings settings;
    settings.Address = options.Listen;
    // Command-line values win over the installation's settings; port 0 is a given value too, so it
    // isn't replaced by the installed port.
    settings.Port = static_cast<std::uint16_t>(options.Port.value_or(installed.Port));
    settings.MaxConnections = static_cast<std::size_t>(options.MaxConnections);
    settings.Threads = static_cast<std::size_t>(options.Threads.value_or(options.PoolSize));
    settings.FirstCallTimeout = std::chrono::seconds(installed.FirstCallTimeout);
    settings.FrameTimeout = std::chrono::seconds(installed.FrameTimeout);
    settings.IdleTimeout = std::chrono::seconds(options.IdleTimeout.value_or(installed.IdleTimeout));
    settings.TlsCertificateFile = installed.TlsCertificate;
    settings.TlsKeyFile = installed.TlsKey;
    RaiseDescriptorLimit(settings.MaxConnections);
    const bool loopback = options.Listen.starts_with("127.") || options.Listen == "::1";
    const std::string plaintext = "listening on " + options.Listen
                                  + " without TLS: passwords, tickets and data travel unencrypted";
    // Decided before the server exists, so a refused configuration never opens the port. Either
    // the command line or the installation can give the permission, and the warning then goes to
    // both standard error and the log.
    if (!loopback && settings.TlsCertificateFile.empty()) {
        if (!options.AllowPlaintext && !installed.AllowPlaintext) {
            std::cerr << "appsv08s: refused " << plaintext
                      << "; turn TLS on (pivotra install --tls) or pass --allow-plaintext" << std::endl;
            return 2;
        }
        std::cerr << "appsv08s: warning: " << plaintext << std::endl;
        log.Write("Warning: " + plaintext);
    }
    // Each call of the factory makes a new root object for its peer, while all roots share the one
    // context with its database pool.
    plat::RpcServer server(settings, [context](const std::string& peer) { return std::make_shared<appsv::TServerRoot>(context, peer); }, write);
    server.Start();
    // Asked after Start, because with port 0 the real number is known only once the server is
    // listening.
    const std::string where = options.Listen + ":" + std::to_string(server.Port());
    log.Write("Started on " + where + (settings.TlsCertificateFile.empty() ? "" : " over TLS") + " with "
              + installed.Database.Describe());
    std::cout << "appsv08s listening on " << where << std::endl;

    int signal = 0;
    // SIGHUP reopens the log and waits again; SIGTERM or SIGINT ends the loop. The signals are
    // taken here as ordinary calls, so the log's mutex can be used, which a signal handler could
    // not do.
    while (sigwait(&signals, &signal) == 0 && signal == SIGHUP) {
        log.Reopen();
        log.Write("Log reopened on SIGHUP");
    }
    log.Write(std::string("Stopping on ") + strsignal(signal));
    server.Stop();
    log.Write("Stopped");
    return 0;
}

} // namespace

// Bad arguments exit with 1; a failure while starting or serving that reaches this thread as an
// exception exits with 2, its text on standard error.
int main(int argc, char** argv)
{
    Options options;
    if (auto problem = Parse(argc, argv, options))
        return Usage(*problem);
    if (options.Info == "--help") {
        std::cout << kUsage << kHelp;
        return 0;
    }
    if (options.Info == "--version") {
        std::cout << "appsv08s " << APPSV_VERSION << "\n";
        return 0;
    }
    try {
        return Serve(options);
    } catch (const std::exception& e) {
        std::cerr << "appsv08s: " << e.what() << std::endl;
        return 2;
    }
}
