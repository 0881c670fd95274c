#include "bench/appserver/BenchSite.h"

#include "tests/appserver/storage/PgCluster.h"

#include "appserver/server/InstalledServer.h"
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/Connection.h"
#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/ParamRecord.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace appsv::bench {

std::string CompanyOf(int client)
{
    char name[16];
    std::snprintf(name, sizeof name, "BENCH%02d", client);
    return name;
}

void AddBenchCompanies()
{
    auto db = storage::Connection::Open(ReadInstalledServer().Database);
    storage::Transaction transaction(*db);
    storage::AccountRepository accounts(*db);
    storage::ParamRecordRepository records(*db, storage::DeclaredTable("WOPMB"),
                                           storage::ChangeAuthor{"ADMIN", "WOPI27", "bench"});
    for (int i = 0; i < kMaxClients; ++i) {
        const std::string company = CompanyOf(i);
        accounts.AddCompany({company, company, company + "DB"});
        accounts.AddToCompany("ADMIN", company);
        storage::ParamRecord record(storage::DeclaredTable("WOPMB"));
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

double PgBenchTps(const std::string& folder, int clients, int seconds, const std::string& protocol,
                  std::string& problem)
{
    const testing::PgServer* server = testing::SharedPgServer(problem);
    std::string pgbench;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql"))
        if (std::filesystem::exists(entry.path() / "bin/pgbench"))
            pgbench = (entry.path() / "bin/pgbench").string();
    if (pgbench.empty() || !server) {
        problem = "pgbench is not installed";
        return 0;
    }
    const std::string script = folder + "/update.sql";
    std::ofstream(script) << "\\set c :client_id\n"
                             "BEGIN;\n"
                             "UPDATE wopmb SET mb001 = CASE WHEN mb001 = 'Y'::bytea THEN 'N'::bytea ELSE 'Y'::bytea END,"
                             " flag = flag + 1 WHERE company = convert_to('BENCH' || lpad(:c::text, 2, '0'), 'UTF8')"
                             " AND flag = (SELECT flag FROM wopmb WHERE company = convert_to('BENCH' || lpad(:c::text, 2, '0'), 'UTF8'));\n"
                             "COMMIT;\n";
    const std::string command = "PGPASSWORD='" + server->Password + "' " + pgbench + " -n -M " + protocol + " -h "
                                + server->Host + " -p " + std::to_string(server->Port) + " -U " + server->User
                                + " -c " + std::to_string(clients) + " -j " + std::to_string(clients) + " -T "
                                + std::to_string(seconds) + " -f " + script + " "
                                + ReadInstalledServer().Database.Database + " 2>&1";
    double tps = 0;
    FILE* pipe = popen(command.c_str(), "r");
    char line[512];
    while (pipe && fgets(line, sizeof line, pipe))
        if (std::sscanf(line, "tps = %lf", &tps) == 1)
            break;
    if (pipe)
        pclose(pipe);
    if (tps == 0)
        problem = "pgbench reported no tps";
    return tps;
}

} // namespace appsv::bench
