#include "tests/host/XSession.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kestor::testing {

namespace {

constexpr int kPollMs = 100;
// Xvfb and openbox start in well under a second; a loaded CI machine may take many.
constexpr int kStartMs = 30000;

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Starts the program with the arguments; its standard output goes to outFd,
// or to /dev/null.
pid_t Start(const std::vector<std::string>& args, const std::string& display, int outFd = -1)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // A test killed by its time limit takes its display down with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    if (outFd >= 0) {
        dup2(outFd, STDOUT_FILENO);
    } else if (FILE* null = std::freopen("/dev/null", "w", stdout); !null) {
        _exit(127);
    }
    if (!std::freopen("/dev/null", "w", stderr))
        _exit(127);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// What the program writes on the descriptor up to its first line end, waiting
// for it at most a start's time; closes the descriptor.
std::string FirstLine(int fd)
{
    std::string line;
    pollfd wait{fd, POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, kStartMs) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    close(fd);
    return line;
}

void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

template <class Condition>
bool WaitFor(int timeoutMs, Condition condition)
{
    for (int waited = 0; waited <= timeoutMs; waited += kPollMs) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return false;
}

} // namespace

XSession::XSession()
{
    for (const char* tool : {"Xvfb", "openbox", "dbus-daemon", "xdotool", "xwininfo", "xprop", "import"})
        if (!OnPath(tool)) {
            m_missing = m_problem = std::string(tool) + " is not installed (scripts/packages.txt)";
            return;
        }
    // Xvfb picks a free display and writes its number to the descriptor.
    int numbers[2];
    if (pipe(numbers) != 0) {
        m_problem = "pipe failed";
        return;
    }
    m_xvfb = Start({"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, "", numbers[1]);
    close(numbers[1]);
    const std::string number = FirstLine(numbers[0]);
    if (number.empty()) {
        m_problem = "Xvfb did not start";
        return;
    }
    m_display = ":" + number;
    // A desktop session has its bus: without one, Qt's look for a global
    // menu and its accessibility bridge try to launch one at every start.
    int address[2];
    if (pipe(address) != 0) {
        m_problem = "pipe failed";
        return;
    }
    m_bus = Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"}, "", address[1]);
    close(address[1]);
    const std::string bus = FirstLine(address[0]);
    if (bus.empty()) {
        m_problem = "the session bus did not start";
        return;
    }
    // Every program of the session, the shell under test too, finds it here.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    m_windowManager = Start({"openbox"}, m_display);
    // openbox owns the screen's window-manager selection once it runs.
    if (!WaitFor(kStartMs, [this] { return Tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos; }))
        m_problem = "openbox did not start on " + m_display;
}

XSession::~XSession()
{
    Stop(m_windowManager);
    Stop(m_bus);
    Stop(m_xvfb);
}

std::string XSession::Tool(const std::vector<std::string>& args) const
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t pid = Start(args, m_display, out[1]);
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return text;
}

std::string XSession::Property(unsigned long window, const std::string& name) const
{
    return Tool({"xprop", "-id", std::to_string(window), name});
}

unsigned long XSession::WaitForWindow(const std::string& titlePattern, int timeoutMs) const
{
    unsigned long window = 0;
    WaitFor(timeoutMs, [&] {
        window = std::strtoul(Tool({"xdotool", "search", "--onlyvisible", "--name", titlePattern}).c_str(), nullptr, 10);
        return window != 0;
    });
    return window;
}

bool XSession::WaitUntilGone(unsigned long window, int timeoutMs) const
{
    return WaitFor(timeoutMs, [&] {
        return Tool({"xwininfo", "-id", std::to_string(window)}).find("IsViewable") == std::string::npos;
    });
}

std::vector<unsigned long> XSession::Windows(const std::string& windowClass) const
{
    std::vector<unsigned long> windows;
    std::stringstream lines(Tool({"xdotool", "search", "--onlyvisible", "--class", windowClass}));
    for (std::string line; std::getline(lines, line);)
        windows.push_back(std::strtoul(line.c_str(), nullptr, 10));
    return windows;
}

std::vector<unsigned long> XSession::WaitForWindows(const std::string& windowClass, std::size_t count,
                                                    int timeoutMs) const
{
    std::vector<unsigned long> windows;
    WaitFor(timeoutMs, [&] {
        windows = Windows(windowClass);
        return windows.size() >= count;
    });
    return windows;
}

std::string XSession::Title(unsigned long window) const
{
    std::string title = Tool({"xdotool", "getwindowname", std::to_string(window)});
    if (!title.empty() && title.back() == '\n')
        title.pop_back();
    return title;
}

void XSession::Activate(unsigned long window) const
{
    Tool({"xdotool", "windowactivate", "--sync", std::to_string(window)});
}

void XSession::Type(const std::string& text) const
{
    Tool({"xdotool", "type", "--delay", "40", text});
}

void XSession::Key(const std::string& keys) const
{
    Tool({"xdotool", "key", "--delay", "40", keys});
}

// xwininfo gives the client area's place on the screen; xdotool's own
// geometry counts the frame in twice under a reparenting window manager.
void XSession::Click(unsigned long window, int x, int y) const
{
    const std::string info = Tool({"xwininfo", "-id", std::to_string(window)});
    auto value = [&info](const std::string& label) {
        const auto at = info.find(label);
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + label.size());
    };
    const int left = value("Absolute upper-left X:");
    const int top = value("Absolute upper-left Y:");
    // No --sync: it waits for the pointer to move, for ever when it is
    // there already; the server keeps the move and the click in order.
    Tool({"xdotool", "mousemove", std::to_string(left + x), std::to_string(top + y), "click", "1"});
}

void XSession::Screenshot(const std::string& pngFile) const
{
    Tool({"import", "-window", "root", pngFile});
}

} // namespace kestor::testing
