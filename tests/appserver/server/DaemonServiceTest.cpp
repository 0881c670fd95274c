/*
 * Treats the daemon and the installer as an administrator meets them: command-line options, exit
 * codes, error texts and file modes. The daemon is started as a child process, in one test under
 * an unprivileged user, and its output is captured for comparison. File modes are read back from
 * the disk after an installation made under a strict umask.
 */
#include "tests/appserver/server/DemoInstallation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace appsv::testing {
namespace {

namespace fs = std::filesystem;

// The customary number of the "nobody" user on Linux, used below for the group as well.
constexpr uid_t kNobody = 65534;

// Runs the daemon as an unprivileged user (when the tests run as root) and
// answers its exit status and everything it wrote.
int RunDaemonAsServiceUser(std::string& output)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // Standard output and standard error share the pipe, so the message is found whichever one
        // the daemon uses.
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        // The group has to change first, because after setuid the process no longer has the right
        // to do so. Both this and a failed exec leave through _exit, which skips the test
        // program's own exit handlers.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(126);
        const std::string program = std::string(APPSV_BIN_DIR) + "/appsv08s";
        execl(program.c_str(), program.c_str(), "--port", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    // While the parent holds a write end, read() would never report the end of the output.
    close(out[1]);
    char buffer[4096];
    // The pipe is emptied before waiting: a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and is answered as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DaemonServiceTest, HelpAndVersionAnswerWithoutAnInstallation)
{
    struct Case {
        const char* Option;
        const char* Expected;
    };
    for (const Case& c : {Case{"--help", "usage: appsv08s [--listen ADDRESS]"}, Case{"--help", "SIGHUP reopens"},
                          Case{"--version", "appsv08s 9."}}) {
        std::string output;
        // The machine store points to a path that does not exist, so an answer shows that these
        // options need no installation.
        EXPECT_EQ(RunTool("appsv08s", {c.Option}, &output, {"QVX_MACHINE_STORE=/nonexistent/machine.ini"}), 0)
            << c.Option;
        EXPECT_NE(output.find(c.Expected), std::string::npos) << c.Option << ": " << output;
    }
    std::string output;
    EXPECT_EQ(RunTool("appsv08s", {"--no-such-option"}, &output), 1);
}

TEST(DaemonServiceTest, AnUnreadableConfigurationIsNamedWithTheSystemsReason)
{
    DemoInstallation install;
    const std::string ini = install.ServerPath() + "PivotraS.ini";
    // As root, the folder is opened so that only the mode of the ini file itself stands in the
    // way. Otherwise the test's own user is the reader, and the file loses all its permissions.
    if (geteuid() == 0)
        fs::permissions(install.Folder(), fs::perms(0755), fs::perm_options::replace); // the service user may enter
    else
        fs::permissions(ini, fs::perms::none, fs::perm_options::replace);

    std::string output;
    // Status 2 is the configuration error, distinct from the 1 that an unknown option gives.
    EXPECT_EQ(RunDaemonAsServiceUser(output), 2);
    EXPECT_NE(output.find(ini), std::string::npos) << output;
    EXPECT_NE(output.find("Permission denied"), std::string::npos) << output;
    EXPECT_EQ(output.find("MSSQL"), std::string::npos) << output; // not mistaken for defaults
}

TEST(DaemonServiceTest, TheInstallerSetsItsModesWhateverTheUmask)
{
    // This umask would turn 0755 into 0700 and 0644 into 0600 unless the installer sets modes
    // explicitly. It applies to the whole process, so it is restored right after the installation.
    const mode_t old = umask(077);
    DemoInstallation install;
    umask(old);
    struct Case {
        std::string Path;
        unsigned Mode;
    };
    const std::string& top = install.Folder();
    for (const Case& c : {Case{top + "/machine.ini", 0644}, Case{top + "/client", 0755},
                          Case{top + "/client/PivotraC.ini", 0644}, Case{top + "/client/Language", 0644},
                          Case{top + "/client/MultiLanguage/ENG", 0755}, Case{top + "/server", 0755},
                          Case{top + "/server/Log", 0755}, Case{top + "/server/PivotraS.ini", 0600},
                          Case{top + "/server/kestor.db", 0600}}) {
        struct stat st{};
        ASSERT_EQ(stat(c.Path.c_str(), &st), 0) << c.Path;
        EXPECT_EQ(st.st_mode & 0777, c.Mode) << c.Path;
    }
    // Covers every language file, including those not listed by name above.
    for (const auto& entry : fs::recursive_directory_iterator(top + "/client/MultiLanguage")) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(static_cast<unsigned>(entry.status().permissions()), 0644u) << entry.path();
        }
    }
}

} // namespace
} // namespace appsv::testing
