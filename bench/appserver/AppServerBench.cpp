// Round trips and sustained applies of the application server, in process
// and over TCP to the daemon, on SQLite and on PostgreSQL, and pgbench's
// figure for an equivalent single-row update on the same PostgreSQL.
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/ServerClient.h"
#include "tests/appserver/storage/PgCluster.h"

#include "appserver/server/InstalledServer.h"
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/Connection.h"
#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/ParamRecord.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

namespace {

using namespace appsv::testing;

constexpr int kMaxClients = 32;

std::string CompanyOf(int client)
{
    char name[16];
    std::snprintf(name, sizeof name, "BENCH%02d", client);
    return name;
}

// Companies BENCH00.. with one record each, so that clients never conflict.
void AddBenchCompanies()
{
    auto db = appsv::storage::Connection::Open(appsv::ReadInstalledServer().Database);
    appsv::storage::Transaction transaction(*db);
    appsv::storage::AccountRepository accounts(*db);
    appsv::storage::ParamRecordRepository records(*db, appsv::storage::DeclaredTable("WOPMB"),
                                                  appsv::storage::ChangeAuthor{"ADMIN", "WOPI27", "bench"});
    for (int i = 0; i < kMaxClients; ++i) {
        const std::string company = CompanyOf(i);
        accounts.AddCompany({company, company, company + "DB"});
        accounts.AddToCompany("ADMIN", company);
        appsv::storage::ParamRecord record(appsv::storage::DeclaredTable("WOPMB"));
        for (const char* field : {"MB001", "MB002", "MB011"})
            record.Set(field, "Y");
        record.Set("COMPANY", company);
        record.Set("CREATOR", "ADMIN");
        record.Set("USR_GROUP", "ADMIN");
        record.Set("FLAG", 1.0);
        records.Insert(record);
    }
    transaction.Commit();
}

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
    if (client.Connect(company, company + "DB") != 0)
        return state.SkipWithError("login refused");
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
    std::string reason;
    const PgServer* server = SharedPgServer(reason);
    const auto db = appsv::ReadInstalledServer().Database;
    std::string pgbench;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql"))
        if (std::filesystem::exists(entry.path() / "bin/pgbench"))
            pgbench = (entry.path() / "bin/pgbench").string();
    if (pgbench.empty() || !server)
        return state.SkipWithError("pgbench is not installed");
    const std::string script = site.Install().Folder() + "/update.sql";
    std::ofstream(script) << "\\set c :client_id\n"
                             "BEGIN;\n"
                             "UPDATE wopmb SET mb001 = CASE WHEN mb001 = 'Y'::bytea THEN 'N'::bytea ELSE 'Y'::bytea END,"
                             " flag = flag + 1 WHERE company = convert_to('BENCH' || lpad(:c::text, 2, '0'), 'UTF8')"
                             " AND flag = (SELECT flag FROM wopmb WHERE company = convert_to('BENCH' || lpad(:c::text, 2, '0'), 'UTF8'));\n"
                             "COMMIT;\n";
    const int clients = static_cast<int>(state.range(0));
    const std::string command = "PGPASSWORD='" + server->Password + "' " + pgbench + " -n -h " + server->Host + " -p "
                                + std::to_string(server->Port) + " -U " + server->User + " -c " + std::to_string(clients)
                                + " -j " + std::to_string(clients) + " -T 5 -f " + script + " " + db.Database + " 2>&1";
    double tps = 0;
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        char line[512];
        while (pipe && fgets(line, sizeof line, pipe))
            if (std::sscanf(line, "tps = %lf", &tps) == 1)
                break;
        if (pipe)
            pclose(pipe);
    }
    if (tps == 0)
        return state.SkipWithError("pgbench reported no tps");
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
