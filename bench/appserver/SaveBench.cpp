// One save over TCP on SQLite (P2): a client as the module is one edits the
// record and applies it through the daemon, beside the anchor — a loopback
// ping-pong whose server runs BEGIN IMMEDIATE, one bound UPDATE and COMMIT
// on the same database file with the same settings. Rounds of each
// alternate so that both see the same machine; the figure is the median of
// the rounds' means.
#include "bench/common/ChildProcess.h"
#include "bench/common/Pair.h"
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/ServerClient.h"

#include "appserver/server/InstalledServer.h"
#include "appserver/storage/Connection.h"
#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/ParamRecord.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace appsv::testing;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 9;
constexpr int kSavesPerRound = 200;
// The demo's company without a record gets one for the anchor, so that the
// anchor never touches the record the client holds.
constexpr const char* kAnchorCompany = "DEMO02";

void AddAnchorRecord(appsv::storage::Connection& db)
{
    appsv::storage::ParamRecordRepository records(db, appsv::storage::DeclaredTable("WOPMB"),
                                                  appsv::storage::ChangeAuthor{"ADMIN", "WOPI27", "bench"});
    appsv::storage::ParamRecord record = records.NewRecord();
    for (const char* field : {"MB001", "MB002", "MB011"})
        record.Set(field, "Y");
    record.Set("COMPANY", kAnchorCompany);
    record.Set("FLAG", 1.0);
    records.Insert(record);
}

int ConnectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot reach the anchor server");
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

double MillisecondsPerSave(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kSavesPerRound;
}

double AnchorRound(int fd)
{
    const auto start = Clock::now();
    for (int i = 0; i < kSavesPerRound; ++i) {
        char byte = 1;
        if (::write(fd, &byte, 1) != 1 || ::read(fd, &byte, 1) != 1 || byte != 1)
            throw std::runtime_error("the anchor server failed a save");
    }
    return MillisecondsPerSave(start);
}

double ProjectRound(ServerClient& client, int& flip)
{
    const auto start = Clock::now();
    for (int i = 0; i < kSavesPerRound; ++i) {
        client.EditMB001(++flip % 2 ? "N" : "Y");
        if (!client.Apply().empty())
            throw std::runtime_error("the server refused a save");
    }
    return MillisecondsPerSave(start);
}

} // namespace

int main()
{
    DemoInstallation install;
    const std::string database = appsv::ReadInstalledServer().Database.FilePath;
    AddAnchorRecord(*appsv::storage::Connection::Open(appsv::ReadInstalledServer().Database));
    Daemon daemon;
    qvxbench::ServingChild anchor({APPSV_BIN_DIR "/anchor_pingpong_server", {database, kAnchorCompany}, {}, {}, {}});
    const int anchorFd = ConnectTo(std::stoi(anchor.ReadLine()));

    ServerClient client(daemon.Port(), "ADMIN");
    if (client.Connect() != 0)
        throw std::runtime_error("login refused");
    client.Main().Open();
    int flip = 0;
    ProjectRound(client, flip); // warm both paths: first statements, page cache
    AnchorRound(anchorFd);
    std::vector<double> project;
    std::vector<double> anchorTimes;
    for (int round = 0; round < kRounds; ++round) {
        project.push_back(ProjectRound(client, flip));
        anchorTimes.push_back(AnchorRound(anchorFd));
    }
    ::close(anchorFd);
    qvxbench::PrintPair({"P2", "one save over TCP on SQLite (edit, apply: one transaction with its checks)",
        qvxbench::Median(project), qvxbench::Median(anchorTimes), "ms",
        "≤ 1.5× loopback ping-pong + BEGIN IMMEDIATE, bound UPDATE, COMMIT"});
    return 0;
}
