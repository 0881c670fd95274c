/*
 * Starts child programs over pipes and either measures one to its end or keeps one running for the
 * caller. Both ways go through Spawn, which wires the child's three standard streams and closes
 * the parent's copies of the child's ends. RunChild then writes the input, lets Follow drain the
 * output until end of file or the time limit, and reaps the child for its exit status and memory
 * peak. ServingChild holds just the pid and the output pipe.
 */
#include "bench/common/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qvxbench {

namespace {

constexpr int kLimitMs = 60'000;

// The kernel gives the value in kB and stod stops at the unit, so "VmRSS: 20480 kB" yields 20.0. A
// process without that line yields 0.
double ResidentMiB(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The pointers borrow from `texts`, which must outlive their use; the closing null is what
// posix_spawn needs to find the end.
std::vector<char*> CStrings(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (std::string& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

struct Pipes {
    int In[2] = {-1, -1};
    int Out[2] = {-1, -1};
};

int Spawn(const ChildRun& run, Pipes& pipes)
{
    // Close-on-exec keeps the parent's pipe ends out of the child; the dup2 copies at 0, 1 and 2
    // lack the flag and survive.
    if (::pipe2(pipes.In, O_CLOEXEC) != 0 || ::pipe2(pipes.Out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes.In[0], 0);
    posix_spawn_file_actions_adddup2(&actions, pipes.Out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipes.Out[1], 2);
    std::vector<std::string> argv{run.Program};
    argv.insert(argv.end(), run.Args.begin(), run.Args.end());
    std::vector<std::string> envp;
    for (char** e = environ; *e; ++e)
        envp.emplace_back(*e);
    envp.insert(envp.end(), run.Environment.begin(), run.Environment.end());
    int pid = -1;
    // posix_spawn returns its error number instead of setting errno, hence strerror(rc) below.
    int rc = posix_spawn(&pid, run.Program.c_str(), &actions, nullptr, CStrings(argv).data(), CStrings(envp).data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipes.In[0]);
    ::close(pipes.Out[1]);
    if (rc != 0)
        throw std::runtime_error("cannot start " + run.Program + ": " + std::strerror(rc));
    return pid;
}

// Reads the child's output until it closes it, watching the folder for the
// first written file; kills the child past the limit.
void Follow(int pid, int output, int watch, ProcessCost& cost)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
    bool open = true;
    while (open) {
        pollfd fds[2] = {{output, POLLIN, 0}, {watch, POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        // An interrupted poll leaves revents at zero, so the loop just recomputes the time left.
        if (::poll(fds, watch >= 0 ? 2 : 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        // The child is stopped so its memory holds still while being read; dropping the watch
        // afterwards makes only the first file count.
        if (watch >= 0 && (fds[1].revents & POLLIN)) {
            ::kill(pid, SIGSTOP);
            cost.RssAtFileMiB = ResidentMiB(pid);
            ::kill(pid, SIGCONT);
            ::close(watch);
            watch = -1;
        }
        // POLLHUP alone must also lead to a read: its 0 bytes are what ends the loop.
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            char buffer[4096];
            const ssize_t got = ::read(output, buffer, sizeof buffer);
            if (got > 0)
                cost.Output.append(buffer, static_cast<std::size_t>(got));
            else
                open = false;
        }
    }
    if (watch >= 0)
        ::close(watch);
}

} // namespace

ServingChild::ServingChild(const ChildRun& run)
{
    Pipes pipes;
    m_pid = Spawn(run, pipes);
    ::close(pipes.In[1]);
    m_output = pipes.Out[0];
}

ServingChild::~ServingChild()
{
    ::kill(m_pid, SIGTERM);
    ::close(m_output);
    ::waitpid(m_pid, nullptr, 0);
}

std::string ServingChild::ReadLine()
{
    std::string line;
    char c = 0;
    // Reading single bytes leaves whatever follows the newline in the pipe for the next call.
    while (::read(m_output, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

ProcessCost RunChild(const ChildRun& run)
{
    ProcessCost cost;
    int watch = -1;
    if (!run.WatchFolder.empty()) {
        watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ::inotify_add_watch(watch, run.WatchFolder.c_str(), IN_CLOSE_WRITE);
    }
    Pipes pipes;
    const auto start = std::chrono::steady_clock::now();
    const int pid = Spawn(run, pipes);
    // The inputs are a few bytes (a password), far below the pipe's buffer.
    if (!run.Input.empty() && ::write(pipes.In[1], run.Input.data(), run.Input.size()) < 0)
        cost.Output = "cannot write the child's input\n";
    ::close(pipes.In[1]);
    Follow(pid, pipes.Out[0], watch, cost);
    ::close(pipes.Out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    cost.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    cost.PeakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return cost;
}

} // namespace qvxbench
