// Starts or stops the PostgreSQL cluster that a CTest run shares:
//   appsv_pgcluster start INFO-FILE   start a cluster, describe it in INFO-FILE
//   appsv_pgcluster stop INFO-FILE    stop the cluster INFO-FILE describes
// When PostgreSQL cannot start, "start" still succeeds and records why, so
// that the tests skip with that reason instead of failing.
#include "tests/appserver/storage/PgCluster.h"

#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "start") != 0 && std::strcmp(argv[1], "stop") != 0)) {
        std::fprintf(stderr, "usage: %s start|stop INFO-FILE\n", argv[0]);
        return 2;
    }
    using appsv::testing::PgCluster;
    PgCluster::StopFromInfo(argv[2]); // a cluster left over by an interrupted run
    if (std::strcmp(argv[1], "stop") == 0)
        return 0;
    std::string reason;
    auto cluster = PgCluster::Start(reason);
    if (!cluster) {
        for (char& c : reason)
            if (c == '\n' || c == '\r')
                c = ' ';
        std::ofstream(argv[2]) << "available=0\nreason=" << reason << "\n";
        std::printf("PostgreSQL unavailable, its tests will be skipped: %s\n", reason.c_str());
        return 0;
    }
    cluster->SaveInfo(argv[2]);
    std::printf("PostgreSQL test cluster on %s:%d in %s\n", cluster->Server().Host.c_str(), cluster->Server().Port,
        cluster->Folder().c_str());
    return 0;
}
