// The shell's start (P1) and its resident memory while the record is shown
// (P7): `kestor` logs in on an installation made by `pivotra install` (the
// password hashed at the installation's cost, the server in process on
// SQLite), shows WOPI27's record offscreen and exits. Beside it, in the same
// run, the anchor `anchor_qt_record` reads the same record from the same
// file, computes one Argon2id hash at the interactive cost and shows three
// check boxes. Runs alternate; the figures are medians.
#include "bench/common/ChildProcess.h"
#include "bench/common/Pair.h"

#include "appserver/server/InstalledServer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 11;
constexpr int kMemoryRuns = 3;
constexpr int kMemoryAttempts = 5;
constexpr const char* kCompany = "DEMO01";

struct Site {
    fs::path Folder;
    std::string Store;
    std::string Database;
    std::string Script;
};

Site Install()
{
    std::string pattern = (fs::temp_directory_path() / "qvx-shell-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    Site site{pattern, pattern + "/machine.ini", {}, pattern + "/show.kst"};
    const auto made = qvxbench::RunChild({QVX_BIN_DIR "/pivotra", {"install", pattern + "/install", "--demo", "--force"},
        {}, {}, {}});
    if (made.Status != 0)
        throw std::runtime_error("pivotra install failed: " + made.Output);
    site.Store = pattern + "/install/machine.ini";
    ::setenv("QVX_MACHINE_STORE", site.Store.c_str(), 1);
    site.Database = appsv::ReadInstalledServer().Database.FilePath;
    // No step: the shell shows the program, then closes it at the script's end.
    std::ofstream(site.Script) << "# show the record and close\n";
    return site;
}

qvxbench::ChildRun Shell(const Site& site, const std::string& shots)
{
    std::vector<std::string> args{"--user", "USER02", "--company", kCompany, "--program", "WOPI27",
        "--password-stdin", "--offscreen", "--script", site.Script};
    if (!shots.empty())
        args.insert(args.end(), {"--screenshot", shots});
    return {QVX_BIN_DIR "/kestor", args, {"QVX_MACHINE_STORE=" + site.Store}, "demo\n", shots};
}

qvxbench::ChildRun Anchor(const Site& site, const std::string& shots)
{
    std::vector<std::string> args{site.Database, kCompany};
    if (!shots.empty())
        args.push_back(shots);
    return {QVX_BIN_DIR "/anchor_qt_record", args, {"QT_QPA_PLATFORM=offscreen"}, {}, shots};
}

qvxbench::ProcessCost Checked(const qvxbench::ChildRun& run)
{
    qvxbench::ProcessCost cost = qvxbench::RunChild(run);
    if (cost.Status != 0)
        throw std::runtime_error(run.Program + " ended with status " + std::to_string(cost.Status) + ": " + cost.Output);
    return cost;
}

// A fresh folder per run, so that the first file written is the first view.
std::string NewShotsFolder(const Site& site)
{
    static int made = 0;
    const fs::path folder = site.Folder / ("shots-" + std::to_string(made++));
    fs::create_directories(folder);
    return folder.string();
}

// A process that ends right after writing its first file (the anchor does)
// may be gone before its resident set is read, which then reads as 0: that
// run is made again, a few times at most.
double ResidentWhileShown(const Site& site, qvxbench::ChildRun (*makeRun)(const Site&, const std::string&))
{
    for (int attempt = 0; attempt < kMemoryAttempts; ++attempt) {
        const qvxbench::ChildRun run = makeRun(site, NewShotsFolder(site));
        if (const double mib = Checked(run).RssAtFileMiB; mib > 0)
            return mib;
    }
    throw std::runtime_error("the resident set of " + makeRun(site, {}).Program + " could not be read while it was shown");
}

} // namespace

int main()
{
    const Site site = Install();
    Checked(Shell(site, {})); // warm the page cache for both
    Checked(Anchor(site, {}));
    std::vector<double> shell;
    std::vector<double> anchor;
    for (int run = 0; run < kRuns; ++run) {
        shell.push_back(Checked(Shell(site, {})).WallSeconds);
        anchor.push_back(Checked(Anchor(site, {})).WallSeconds);
    }
    std::vector<double> shellRss;
    std::vector<double> anchorRss;
    for (int run = 0; run < kMemoryRuns; ++run) {
        shellRss.push_back(ResidentWhileShown(site, Shell));
        anchorRss.push_back(ResidentWhileShown(site, Anchor));
    }
    fs::remove_all(site.Folder);
    qvxbench::PrintPair({"P1", "shell start → WOPI27 record shown → exit (offscreen, in-process SQLite, login at the installation's hash cost)",
        qvxbench::Median(shell), qvxbench::Median(anchor), "s",
        "≤ 1.2× a minimal Qt program: three check boxes, one SQLite row, one Argon2id hash"});
    qvxbench::PrintPair({"P7", "resident memory while the record is shown, after the login", qvxbench::Median(shellRss),
        qvxbench::Median(anchorRss), "MiB", "≤ 1.3× the minimal Qt program's"});
    return 0;
}
