/*
 * Runs a real daemon on a demo installation and examines what it writes to its log. Refused
 * connection attempts serve as the source of log lines, since the requested class name ends up in
 * the text. The tests then cover escaping and length limits, rotation by size, reopening on SIGHUP
 * and output to the systemd journal. Settings and environment have to be in place before the
 * daemon is constructed, and most tests stop it before reading so that the log is complete.
 */
#include "tests/appserver/server/DemoInstallation.h"

#include "platform/core/Exception.h"
#include "platform/db/SocketConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace appsv::testing {
namespace {

namespace fs = std::filesystem;

// Asks the daemon for a class by a name it does not serve: the refusal is
// logged with the name, as a hostile client would have it.
void AskFor(int port, const std::string& progId)
{
    plat::TSocketConnection connection(nullptr);
    connection.SetAddress("127.0.0.1");
    connection.SetPort(port);
    connection.SetServerName(progId);
    EXPECT_THROW(connection.Open(), plat::Exception);
}

// Line ends are dropped, and a final newline does not add an empty last entry.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The files come in no particular order, so callers rely on their number or check each one.
std::vector<fs::path> LogFiles(const DemoInstallation& install)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(install.ServerPath() + "Log"))
        files.push_back(entry.path());
    return files;
}

TEST(DaemonLogTest, ClientTextCannotForgeALineNorMakeALongOne)
{
    DemoInstallation install;
    Daemon daemon;
    // A line feed, a carriage return, an escape character and a backslash: each must show up in
    // the log as visible text, so that the name stays within one line.
    AskFor(daemon.Port(), "X\n2026-12-18 11:42:00 Stopped\r\x1b[2J\\");
    AskFor(daemon.Port(), "Y" + std::string(200'000, 'y'));
    daemon.Stop(SIGTERM);

    const std::string log = install.DaemonLogText();
    EXPECT_NE(log.find("X\\n2026-12-18 11:42:00 Stopped\\r\\x1b[2J\\\\"), std::string::npos) << log;
    for (const std::string& line : Lines(log)) {
        EXPECT_FALSE(line.starts_with("2026-12-18 11:42:00")) << line;
        // The 200,000-character name has to be cut to fit. Only the first 80 characters are
        // printed on failure.
        EXPECT_LE(line.size(), 512u) << line.substr(0, 80);
    }
    EXPECT_NE(log.find("Yyyyy"), std::string::npos);
    // The dots mark the place where the long name was cut.
    EXPECT_NE(log.find("yyy..."), std::string::npos);
    for (const fs::path& file : LogFiles(install)) {
        struct stat st{};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        // The mask leaves the permission bits and drops the file type.
        EXPECT_EQ(st.st_mode & 0777, 0640u) << file;
    }
}

TEST(DaemonLogTest, AFullFileIsRotatedKeepingTheNewestOldOnes)
{
    DemoInstallation install;
    // Both settings are written before the daemon starts: files of at most 1 KB, and two old ones
    // kept beside the current one.
    install.SetServerSetting("Log", "MaxSizeKB", "1");
    install.SetServerSetting("Log", "Keep", "2");
    Daemon daemon;
    for (int i = 0; i < 40; ++i)
        AskFor(daemon.Port(), "NoSuch.Class" + std::to_string(i));
    daemon.Stop(SIGTERM);

    const std::vector<fs::path> files = LogFiles(install);
    ASSERT_EQ(files.size(), 3u); // the current file and two old ones
    for (const fs::path& file : files)
        EXPECT_LE(fs::file_size(file), 1024u) << file;
    const std::string log = install.DaemonLogText();
    EXPECT_NE(log.find("NoSuch.Class39"), std::string::npos);
    EXPECT_EQ(log.find("NoSuch.Class0'"), std::string::npos); // rotated away
    EXPECT_NE(log.find("Stopped"), std::string::npos);
}

TEST(DaemonLogTest, SighupReopensTheLogAfterItWasMovedAway)
{
    DemoInstallation install;
    Daemon daemon;
    AskFor(daemon.Port(), "Before.Move");
    const std::vector<fs::path> before = LogFiles(install);
    ASSERT_EQ(before.size(), 1u);
    const fs::path moved = install.Folder() + "/moved.log";
    // A rename does not disturb an open descriptor, so the daemon would go on writing to the moved
    // file until told to reopen.
    fs::rename(before[0], moved);

    kill(daemon.Pid(), SIGHUP);
    // The signal is handled beside the calls: wait until the new file is open.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 20 ms. If the deadline passes, the loop just ends and the expectations below
    // report the missing line.
    while (install.DaemonLogText().find("Log reopened on SIGHUP") == std::string::npos
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    AskFor(daemon.Port(), "After.Move");
    EXPECT_EQ(daemon.Stop(SIGTERM), 0); // HUP did not stop it

    const std::string now = install.DaemonLogText();
    EXPECT_NE(now.find("Log reopened on SIGHUP"), std::string::npos) << now;
    EXPECT_NE(now.find("After.Move"), std::string::npos) << now;
    // The earlier line went away with the moved file; finding it here would mean the old file was
    // still in use.
    EXPECT_EQ(now.find("Before.Move"), std::string::npos) << now;
}

TEST(DaemonLogTest, UnderSystemdTheLinesGoToTheJournalUnstamped)
{
    DemoInstallation install;
    const std::string journal = install.Folder() + "/journal";
    // Close-on-exec keeps this descriptor out of the daemon, which inherits only the copy that
    // dup2 makes as standard error.
    const int fd = open(journal.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    struct stat st{};
    fstat(fd, &st);
    // As systemd starts a service: standard error is the journal's stream,
    // named by JOURNAL_STREAM.
    const int saved = dup(STDERR_FILENO);
    dup2(fd, STDERR_FILENO);
    // The variable holds device and inode as "device:inode", which lets a process check that its
    // standard error really is that stream.
    setenv("JOURNAL_STREAM", (std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino)).c_str(), 1);
    auto daemon = std::make_unique<Daemon>();
    // The daemon took over the environment and standard error when it started, so both can be put
    // back for the test process at once.
    unsetenv("JOURNAL_STREAM");
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(fd);

    AskFor(daemon->Port(), "Journal.Probe\n");
    EXPECT_EQ(daemon->Stop(SIGTERM), 0);
    std::stringstream text;
    text << std::ifstream(journal).rdbuf();
    const std::vector<std::string> lines = Lines(text.str());
    ASSERT_FALSE(lines.empty());
    // The line begins with its text and not with a time, as the journal stamps entries itself.
    EXPECT_TRUE(lines.front().starts_with("Started on ")) << lines.front();
    EXPECT_NE(text.str().find("Journal.Probe\\n"), std::string::npos) << text.str();
    // Output goes to one place only: no log file is created beside the journal.
    EXPECT_TRUE(LogFiles(install).empty());
}

} // namespace
} // namespace appsv::testing
