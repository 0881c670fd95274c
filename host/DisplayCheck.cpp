/*
 * Judges from the environment whether windows can be shown and answers with a reason when they
 * cannot. DisplayProblem reads the variables first; only a local X display name leads to a trial
 * connection, which is closed again at once. Other display names pass without a check.
 */
#include "host/DisplayCheck.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kestor {

namespace {

// The display number of a local X display name, or -1.
int LocalDisplayNumber(std::string_view name)
{
    // Drops "unix" but keeps the colon, so "unix:1" goes on as ":1".
    if (name.starts_with("unix:"))
        name.remove_prefix(4);
    if (!name.starts_with(":"))
        return -1;
    name.remove_prefix(1);
    int number = 0;
    std::size_t digits = 0;
    // Stops at the first non-digit, so ":10.0" gives 10; the bound keeps the number far below the
    // range of int.
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9' && number < 100000)
        number = number * 10 + (name[digits++] - '0');
    return digits == 0 ? -1 : number;
}

bool CanConnect(int display)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!connected) {
        // The abstract socket of the same name, which servers also listen on.
        address.sun_path[0] = '\0';
        std::strncpy(address.sun_path + 1, path.c_str(), sizeof address.sun_path - 2);
        // An abstract name has no terminator: its length is part of it. For display 0 that is the
        // zero byte plus 17 characters; passing the whole structure would add trailing zeros and
        // name another socket.
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    }
    close(fd);
    return connected;
}

const char* Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

std::string DisplayProblem()
{
    if (Environment("QT_QPA_PLATFORM") || Environment("WAYLAND_DISPLAY"))
        return {};
    const char* display = Environment("DISPLAY");
    if (!display)
        return "no display: DISPLAY is not set (run it in a desktop session, under Xvfb, or with --offscreen)";
    const int number = LocalDisplayNumber(display);
    if (number >= 0 && !CanConnect(number))
        return std::string("cannot open the display ") + display + " (no X server answers on it)";
    return {};
}

} // namespace kestor
