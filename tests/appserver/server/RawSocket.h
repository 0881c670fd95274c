#pragma once

#include <string>

namespace appsv::testing {

// A TCP connection to a loopback port for sending what no client would.
// Reads give up after a guard time, so a server that neither answers nor
// hangs up fails the test instead of hanging it.
class RawSocket {
public:
    explicit RawSocket(int port);
    ~RawSocket();
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool Connected() const { return m_fd >= 0; }
    // False when the peer is gone.
    bool Send(const std::string& bytes);
    // What one read brings (an answer that fits a read), "" when the server closed.
    std::string ReadSome();
    // Everything until the server closes the connection (or the guard time passes).
    std::string ReadToEnd();
    // True when the server closed the connection within the guard time.
    bool ClosedByServer();
    void Close();

private:
    int m_fd = -1;
    bool m_eof = false;
};

// The frame holding `body`: its four-byte big-endian length, then the body.
std::string Frame(const std::string& body);

} // namespace appsv::testing
