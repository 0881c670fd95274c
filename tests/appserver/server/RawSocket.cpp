/*
 * Implements a blocking loopback TCP client that sends arbitrary bytes and reports what the server
 * answers and whether it hangs up. The descriptor is the shared state: -1 means not connected, and
 * sending and reading check for it first. Frame builds a well-formed message that a test can send
 * whole, cut short or altered.
 */
#include "tests/appserver/server/RawSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace appsv::testing {

namespace {

// Applies to each blocking call on its own, so a server that keeps trickling bytes can hold
// ReadToEnd for longer.
constexpr int kGuardSeconds = 20;

} // namespace

RawSocket::RawSocket(int port)
{
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_fd < 0 || connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Close();
        return;
    }
    timeval guard{kGuardSeconds, 0};
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &guard, sizeof guard);
}

RawSocket::~RawSocket()
{
    Close();
}

bool RawSocket::Send(const std::string& bytes)
{
    std::size_t sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        // One send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished
        // peer into an error return; otherwise SIGPIPE would end the test process.
        const ssize_t n = send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return m_fd >= 0;
}

std::string RawSocket::ReadSome()
{
    char buffer[4096];
    const ssize_t n = m_fd >= 0 ? read(m_fd, buffer, sizeof buffer) : -1;
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string RawSocket::ReadToEnd()
{
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while (m_fd >= 0 && (n = read(m_fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    // A reset after the answer counts as closing too.
    m_eof = n == 0 || (n < 0 && errno == ECONNRESET);
    return text;
}

bool RawSocket::ClosedByServer()
{
    ReadToEnd();
    return m_eof;
}

void RawSocket::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

std::string Frame(const std::string& body)
{
    const auto n = static_cast<std::uint32_t>(body.size());
    // The highest byte goes first: a body of 300 bytes gets the prefix 00 00 01 2C. The length
    // does not count the prefix itself.
    std::string frame{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                      static_cast<char>(n)};
    return frame + body;
}

} // namespace appsv::testing
