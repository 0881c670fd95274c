// Round trips and sustained applies of the application server, in process
// and over TCP to the daemon, on SQLite and on PostgreSQL, and pgbench's
// figure for an equivalent single-row update on the same PostgreSQL.
#include "bench/appserver/BenchSite.h"
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/ServerClient.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>

namespace {

using namespace appsv::testing;

using appsv::bench::AddBenchCompanies;
using appsv::bench::CompanyOf;
using appsv::bench::kMaxClients;

// One installation and daemon per backend for the whole run.
struct Site {
    std::unique_ptr<PgInstallation> Pg;
    std::unique_ptr<DemoInstallation> Lite;
    std::unique_ptr<Daemon> Server;
    std::string Skip;

    DemoInstallation& Install() { return Pg ? Pg->Install() : *Lite; }
};

Site g_sites[2];
std::mutex g_sitesMutex;

Site& SiteFor(bool postgres)
{
    std::lock_guard lock(g_sitesMutex);
    Site* sites = g_sites;
    Site& site = sites[postgres ? 1 : 0];
    if (site.Server || !site.Skip.empty())
        return site;
    if (postgres) {
        site.Pg = std::make_unique<PgInstallation>();
        if (!site.Pg->Ready()) {
            site.Skip = site.Pg->Reason();
            return site;
        }
    } else {
        site.Lite = std::make_unique<DemoInstallation>();
    }
    setenv("QVX_MACHINE_STORE", site.Install().StorePath().c_str(), 1);
    AddBenchCompanies();
    site.Server = std::make_unique<Daemon>(std::vector<std::string>{"--pool", std::to_string(kMaxClients)});
    return site;
}

// Arguments: transport (0 in process, 1 TCP), backend (0 SQLite, 1 PostgreSQL).
void BM_FetchAndApply(benchmark::State& state)
{
    Site& site = SiteFor(state.range(1) == 1);
    if (!site.Skip.empty())
        return state.SkipWithError(site.Skip.c_str());
    setenv("QVX_MACHINE_STORE", site.Install().StorePath().c_str(), 1);
    ServerClient client(state.range(0) ? site.Server->Port() : 0, "ADMIN", CompanyOf(0));
    if (client.Connect(CompanyOf(0), CompanyOf(0) + "DB") != 0)
        return state.SkipWithError("login refused");
    int flip = 0;
    for (auto _ : state) {
        client.Main().Close();
        client.Main().Open();
        client.EditMB001(++flip % 2 ? "N" : "Y");
        if (!client.Apply().empty())
            return state.SkipWithError("apply refused");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FetchAndApply)
    ->ArgNames({"tcp", "pg"})
    ->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);

// Every thread is one client applying to its own company's record over TCP.
void BM_SustainedApplies(benchmark::State& state)
{
    Site& site = SiteFor(state.range(0) == 1);
    if (!site.Skip.empty())
        return state.SkipWithError(site.Skip.c_str());
    const std::string company = CompanyOf(state.thread_index());
    ServerClient client(site.Server->Port(), "ADMIN", company);
    {
        // One login after the other, as users log in: logins that arrive at
        // once from one address are held back as a guesser's would be.
        static std::mutex loginMutex;
        std::lock_guard lock(loginMutex);
        if (client.Connect(company, company + "DB") != 0)
            return state.SkipWithError("login refused");
    }
    client.Main().Open();
    int flip = 0;
    for (auto _ : state) {
        client.EditMB001(++flip % 2 ? "N" : "Y");
        if (!client.Apply().empty())
            return state.SkipWithError("apply refused");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SustainedApplies)
    ->ArgNames({"pg"})->Arg(0)->Arg(1)
    ->Threads(1)->Threads(8)->Threads(32)
    ->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(3.0);

// pgbench on the same cluster: the same single-row update of a company's
// record (matched on its FLAG, as the server's optimistic check does), one
// transaction per update, as many clients as the threads above.
void BM_PgBenchUpdate(benchmark::State& state)
{
    Site& site = SiteFor(true);
    if (!site.Skip.empty())
        return state.SkipWithError(site.Skip.c_str());
    std::string problem;
    double tps = 0;
    for (auto _ : state)
        tps = appsv::bench::PgBenchTps(site.Install().Folder(), static_cast<int>(state.range(0)), 5, "simple", problem);
    if (tps == 0)
        return state.SkipWithError(problem.c_str());
    state.counters["tps"] = tps;
}
BENCHMARK(BM_PgBenchUpdate)->ArgNames({"clients"})->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Daemons first, then the databases, while the test cluster still runs.
    for (Site& site : g_sites) {
        site.Server.reset();
        site.Lite.reset();
        site.Pg.reset();
    }
    return 0;
}
