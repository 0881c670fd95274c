#pragma once

#include "platform/core/Exception.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// A broken transport: a frame too large, truncated or malformed, a time-out,
// a lost or refused connection. Errors the remote object reported arrive as
// plain EOleError with the server's message.
PLAT_DECLARE_EXCEPTION(ERpcError, EOleError);
// A connection broke a limit of the server (objects, deadlines, calls before
// a login); the server closes it.
PLAT_DECLARE_EXCEPTION(ERpcLimit, ERpcError);

constexpr std::size_t kDefaultMaxFrameSize = 16 * 1024 * 1024;

// Where an installation keeps its remoting settings: this section of
// PivotraS.ini (server) and PivotraC.ini (client). TLS=1 turns TLS on;
// Certificate names the server's certificate (the client's copy on the
// client), Key the server's private key; relative paths are taken from the
// file's folder.
inline constexpr const char* kRemotingSection = "Remoting";
inline constexpr const char* kRemotingTls = "TLS";
inline constexpr const char* kRemotingCertificate = "Certificate";
inline constexpr const char* kRemotingKey = "Key";

struct RpcClientSettings {
    std::size_t MaxFrameSize = kDefaultMaxFrameSize;
    // PEM file of the one certificate the server must present; empty: plain TCP.
    std::string TlsTrustFile;
    std::chrono::milliseconds ConnectTimeout{10'000};
    // Long enough for the largest apply of a client dataset.
    std::chrono::milliseconds CallTimeout{60'000};
};

struct RpcServerSettings {
    std::string Address = "127.0.0.1";
    std::uint16_t Port = 0; // 0: any free port, see RpcServer::Port()
    std::size_t MaxFrameSize = kDefaultMaxFrameSize;
    // PEM files of the server's certificate and private key; both empty: plain TCP.
    std::string TlsCertificateFile;
    std::string TlsKeyFile;
    // An idle connection holds a socket, a few kilobytes and the lists it
    // keeps (WireRepeats, some 60 KB at most), a busy one up to four times
    // its frame; none holds a thread.
    std::size_t MaxConnections = 256;
    // Threads serving every connection; calls of one connection run one at a time.
    std::size_t Threads = 8;
    // Threads running the calls of connections that have not logged in yet:
    // password checks take a hash's time, and refusals are padded to it, so
    // they run apart from the calls of the connections that have.
    std::size_t LoginThreads = 4;
    // Objects one connection may hold at once, its root included.
    std::size_t MaxObjects = 1024;
    // From accepting a connection to its first complete frame.
    std::chrono::milliseconds FirstCallTimeout{10'000};
    // From the first byte of a frame to its last, and for sending an answer.
    std::chrono::milliseconds FrameTimeout{30'000};
    // Between the frames of a connection.
    std::chrono::milliseconds IdleTimeout{600'000};
};

} // namespace plat
