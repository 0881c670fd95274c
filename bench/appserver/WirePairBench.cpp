// The application server's wire beside its anchors, in one run on a private
// PostgreSQL cluster: applies/s of 8 and 32 clients over TCP against pgbench
// -M prepared making the same single-row update on the same cluster, and a
// logged-in client's fetch latency while hostile clients flood the daemon
// against the same client's latency without them. Prints one PAIR line per
// figure (id, what, project value, anchor value, unit, goal).
#include "bench/appserver/BenchSite.h"
#include "bench/common/Pair.h"
#include "bench/common/ProcessorTime.h"
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/RawSocket.h"
#include "tests/appserver/server/ServerClient.h"

#include "appserver/server/InstalledServer.h"
#include "platform/core/Exception.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace appsv::testing;
using appsv::bench::CompanyOf;
using Clock = std::chrono::steady_clock;

constexpr int kSeconds = 5;
constexpr int kRounds = 3;
constexpr int kFloodSeconds = 4;
constexpr int kHostileClients = 16;

void Pair(const char* id, const std::string& what, double project, double anchor, const char* unit, const char* goal)
{
    qvxbench::PrintPair({id, what, project, anchor, unit, goal});
}

// The processor time of this process, the daemon and the database's
// sessions: where one apply's time goes.
class ProcessorTimes {
public:
    explicit ProcessorTimes(int daemon)
        : m_daemon(daemon)
        , m_title(" " + appsv::ReadInstalledServer().Database.Database + " ")
    {
    }

    struct Seconds {
        double Clients = 0, Daemon = 0, Backends = 0;
    };

    // Since the last call; a session opened meanwhile counts from its start.
    Seconds Used()
    {
        Seconds now{qvxbench::ProcessorSeconds(getpid()), qvxbench::ProcessorSeconds(m_daemon), 0};
        std::map<int, double> backends;
        for (int pid : qvxbench::ProcessesWhoseCommandHolds(m_title)) {
            backends[pid] = qvxbench::ProcessorSeconds(pid);
            now.Backends += backends[pid] - (m_backends.contains(pid) ? m_backends[pid] : 0);
        }
        const Seconds used{now.Clients - m_last.Clients, now.Daemon - m_last.Daemon, now.Backends};
        m_last = now;
        m_backends = std::move(backends);
        return used;
    }

private:
    int m_daemon;
    std::string m_title; // a backend's title names its database between spaces
    Seconds m_last;
    std::map<int, double> m_backends;
};

// Logged-in clients, each applying changes to its own company's record.
class ApplyingClients {
public:
    // The clients log in one after the other, as users do: logins that
    // arrive at once from one address are held back as a guesser's would be.
    ApplyingClients(int port, int clients)
    {
        for (int i = 0; i < clients; ++i) {
            const std::string company = CompanyOf(i);
            m_clients.push_back(std::make_unique<ServerClient>(port, "ADMIN", company));
            if (m_clients.back()->Connect(company, company + "DB") != 0)
                throw plat::Exception("login refused for client " + std::to_string(i));
        }
    }

    struct Round {
        double PerSecond = 0;
        long Applies = 0; // with the warm-up's
    };

    // Applies/s of all clients applying as fast as they can for kSeconds,
    // after a second of warm-up.
    Round AppliesPerSecond()
    {
        std::atomic<long> applied{0};
        std::atomic<long> all{0};
        std::atomic<bool> failed{false};
        std::atomic<bool> measuring{false};
        std::atomic<bool> done{false};
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < m_clients.size(); ++i)
            threads.emplace_back([&, i] {
                try {
                    ServerClient& client = *m_clients[i];
                    // pgbench changed the record since the last round.
                    client.Main().Close();
                    client.Main().Open();
                    for (int flip = 0; !done; ++flip) {
                        client.EditMB001(flip % 2 ? "N" : "Y");
                        if (!client.Apply().empty())
                            throw plat::Exception("apply refused");
                        ++all;
                        if (measuring)
                            ++applied;
                    }
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "client %zu: %s\n", i, e.what());
                    failed = true;
                }
            });
        std::this_thread::sleep_for(std::chrono::seconds(1));
        measuring = true;
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
        const long count = applied;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        done = true;
        for (std::thread& thread : threads)
            thread.join();
        return {failed ? 0 : count / elapsed, all};
    }

private:
    std::vector<std::unique_ptr<ServerClient>> m_clients;
};

// Ours and pgbench take turns, kRounds each, measured over the same length:
// the machine's load and pgbench's own figure swing within a minute, and
// alternating medians keep one slow moment from deciding the pair.
void ApplyPair(PgInstallation& pg, const Daemon& daemon, int clients)
{
    ApplyingClients ours(daemon.Port(), clients);
    ProcessorTimes times(daemon.Pid());
    std::vector<double> project, anchor;
    for (int round = 0; round < kRounds; ++round) {
        times.Used();
        const ApplyingClients::Round applied = ours.AppliesPerSecond();
        const ProcessorTimes::Seconds used = times.Used();
        project.push_back(applied.PerSecond);
        std::string problem;
        anchor.push_back(appsv::bench::PgBenchTps(pg.Install().Folder(), clients, kSeconds, "prepared", problem));
        if (!problem.empty())
            std::fprintf(stderr, "pgbench: %s\n", problem.c_str());
        const double ms = 1000.0 / static_cast<double>(std::max(1L, applied.Applies));
        std::fprintf(stderr,
                     "P3-%d round %d: %.0f applies/s, pgbench %.0f tps; processor time per apply: "
                     "clients %.3f ms, daemon %.3f ms, backends %.3f ms\n",
                     clients, round, project.back(), anchor.back(), used.Clients * ms, used.Daemon * ms,
                     used.Backends * ms);
    }
    const std::string id = "P3-" + std::to_string(clients);
    Pair(id.c_str(),
         "applies/s over TCP on PostgreSQL, " + std::to_string(clients)
             + " clients, vs pgbench -M prepared single-row UPDATE, same cluster (medians of "
             + std::to_string(kRounds) + " alternating rounds)",
         qvxbench::Median(project), qvxbench::Median(anchor), "1/s", ">= 0.8x the anchor");
}

// The median of a logged-in client's record fetches for `seconds`, in milliseconds.
double FetchMilliseconds(int port, int seconds)
{
    ServerClient client(port, "ADMIN", CompanyOf(0));
    if (client.Connect(CompanyOf(0), CompanyOf(0) + "DB") != 0)
        throw plat::Exception("login refused");
    std::vector<double> times;
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
        const auto start = Clock::now();
        client.Main().Close();
        client.Main().Open();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::string Big32(std::uint8_t type, std::uint32_t value)
{
    return std::string{static_cast<char>(type), static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
}

// What a client that never logs in sends: a frame whose values would take
// far more than its size, a call no login needs, garbage, and silence.
std::vector<std::string> HostileFrames()
{
    const std::string create = std::string("\x94\x00\x01\xa6", 4) + "Invoke" + std::string("\x95\x01\xac", 3)
                               + "CreateObject" + std::string(1, '\0');
    const std::size_t nils = 1024 * 1024;
    return {
        Frame(create + Big32(0xdd, 1) + Big32(0xdd, nils) + std::string(nils, '\xc0') + "\x90"),
        Frame(std::string("\x94\x00\x01\xa6", 4) + "Invoke" + std::string("\x95\x01\xaa", 3) + "CheckValue"
              + std::string(1, '\0') + "\x90\x90"),
        Frame(std::string(512, '\xc1')),
        std::string(),
    };
}

// Hostile clients in a loop until `stop`: connect, send one thing, read what comes back.
std::vector<std::thread> Flood(int port, std::atomic<bool>& stop)
{
    static const std::vector<std::string> frames = HostileFrames();
    std::vector<std::thread> threads;
    for (int i = 0; i < kHostileClients; ++i)
        threads.emplace_back([port, &stop, i] {
            std::vector<std::unique_ptr<RawSocket>> silent;
            for (std::size_t n = static_cast<std::size_t>(i); !stop; ++n) {
                auto socket = std::make_unique<RawSocket>(port);
                const std::string& frame = frames[n % frames.size()];
                if (frame.empty()) {
                    // Silent ones are held a while; the daemon drops them at its first-call deadline.
                    silent.push_back(std::move(socket));
                    if (silent.size() > 4)
                        silent.erase(silent.begin());
                    continue;
                }
                socket->Send(frame);
                socket->ReadSome();
            }
        });
    return threads;
}

int Run()
{
    PgInstallation pg;
    if (!pg.Ready()) {
        std::fprintf(stderr, "wire pairs skipped: %s\n", pg.Reason().c_str());
        return 0;
    }
    setenv("QVX_MACHINE_STORE", pg.Install().StorePath().c_str(), 1);
    appsv::bench::AddBenchCompanies();
    // As many database connections and threads as clients: each call holds one of each.
    Daemon daemon({"--pool", "32", "--threads", "32", "--max-connections", "1000"});

    for (int clients : {8, 32})
        ApplyPair(pg, daemon, clients);

    const double quiet = FetchMilliseconds(daemon.Port(), kFloodSeconds);
    std::atomic<bool> stop{false};
    std::vector<std::thread> hostile = Flood(daemon.Port(), stop);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double flooded = FetchMilliseconds(daemon.Port(), kFloodSeconds);
    stop = true;
    for (std::thread& thread : hostile)
        thread.join();
    Pair("FLOOD",
         "median record fetch of a logged-in client while " + std::to_string(kHostileClients)
             + " hostile clients flood (cost-bomb frames, calls before login, garbage, silence), vs without them",
         flooded, quiet, "ms", "<= 2x the anchor");
    return 0;
}

} // namespace

int main()
{
    try {
        return Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wire pairs: %s\n", e.what());
        return 1;
    }
}
