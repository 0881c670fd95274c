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

constexpr std::size_t kDefaultMaxFrameSize = 16 * 1024 * 1024;

struct RpcClientSettings {
    std::size_t MaxFrameSize = kDefaultMaxFrameSize;
    std::chrono::milliseconds ConnectTimeout{10'000};
    // Long enough for the largest apply of a client dataset.
    std::chrono::milliseconds CallTimeout{60'000};
};

struct RpcServerSettings {
    std::string Address = "127.0.0.1";
    std::uint16_t Port = 0; // 0: any free port, see RpcServer::Port()
    std::size_t MaxFrameSize = kDefaultMaxFrameSize;
    // Each connection holds a thread and up to one frame of memory.
    std::size_t MaxConnections = 256;
};

} // namespace plat
