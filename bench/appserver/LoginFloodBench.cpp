// A logged-in user's fetch over TCP while guessers send wrong passwords, beside
// the same fetch with nobody guessing: one run, one daemon, the pair and its
// ratio. The guessers are not throttled here (as many peers and user names
// would not be), so every guess runs a full Argon2id check at the
// installation's interactive cost against a small database pool.
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/ServerClient.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace appsv::testing;

constexpr int kPool = 4;

struct Site {
    std::unique_ptr<DemoInstallation> Install;
    std::unique_ptr<Daemon> Server;
};

Site& TheSite()
{
    static Site site = [] {
        Site s;
        s.Install = std::make_unique<DemoInstallation>(std::vector<std::string>{"--hash-cost", "interactive"});
        s.Install->SetServerSetting("Login", "FreeAttempts", "1000000000");
        s.Server = std::make_unique<Daemon>(std::vector<std::string>{"--pool", std::to_string(kPool)});
        return s;
    }();
    return site;
}

// Guessers until destroyed, each on a connection of its own.
class Guessers {
public:
    Guessers(int port, int count)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this, port, i] {
                while (!m_stop)
                    HostLogin(port, "GUESS" + std::to_string(i), "DEMO01", "wrong password");
            });
    }
    ~Guessers()
    {
        m_stop = true;
        for (auto& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// Argument: the number of guessers (0: the anchor).
void BM_FetchDuringLoginFlood(benchmark::State& state)
{
    Site& site = TheSite();
    ServerClient client(site.Server->Port(), "ADMIN");
    if (client.Connect() != 0)
        return state.SkipWithError("login refused");
    const Guessers guessers(site.Server->Port(), static_cast<int>(state.range(0)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // let the flood build up
    for (auto _ : state) {
        client.Main().Close();
        client.Main().Open();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FetchDuringLoginFlood)
    ->ArgNames({"guessers"})->Arg(0)->Arg(32)
    ->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheSite().Server.reset();
    TheSite().Install.reset();
    return 0;
}
