#pragma once

#include <asio.hpp>

#include "platform/automation/RpcSettings.h"
#include "platform/core/DynamicLibrary.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace plat {

// One TLS connection over a connected socket. Its completion handlers, and
// every step of the TLS exchange between them, run on the executor the
// stream was made with, so a session's strand keeps them one at a time.
class IRpcTlsStream {
public:
    using Done = std::function<void(asio::error_code ec)>;
    using Moved = std::function<void(asio::error_code ec, std::size_t bytes)>;

    virtual ~IRpcTlsStream() = default;
    // In the role of the context that made the stream.
    virtual void AsyncHandshake(Done done) = 0;
    virtual void AsyncReadSome(asio::mutable_buffer buffer, Moved done) = 0;
    // Completes when the whole buffer is written, or on the first error.
    virtual void AsyncWrite(asio::const_buffer buffer, Moved done) = 0;
};

// The certificates and settings of one side, client or server.
class IRpcTlsContext {
public:
    virtual ~IRpcTlsContext() = default;
    // `socket` outlives the stream.
    virtual std::unique_ptr<IRpcTlsStream> Wrap(asio::ip::tcp::socket& socket, asio::any_io_executor executor) = 0;
};

// TLS lives in a module of its own, loaded the first time a TLS connection is
// configured: a process that talks in the clear (the shell with its server
// in process, a daemon on the loopback address) maps no OpenSSL. The module
// lies beside the platform library and exports one C-linkage entry per side;
// each raises ERpcError naming the file it could not use.
inline constexpr const char* kTlsModule = "libqvxtls.so";
inline constexpr const char* kTlsClientEntry = "qvx_TlsClientContext";
inline constexpr const char* kTlsServerEntry = "qvx_TlsServerContext";
// Trusts only the certificate in `trustFile`.
using TlsClientEntry = IRpcTlsContext* (*)(const std::string& trustFile);
using TlsServerEntry = IRpcTlsContext* (*)(const std::string& certificateFile, const std::string& keyFile);

struct TlsModuleEntries {
    TlsClientEntry Client = nullptr;
    TlsServerEntry Server = nullptr;
};

// Loads the module from `fileName` into `module` and finds its entries.
// Raises ERpcError naming the file and the loader's reason.
TlsModuleEntries LoadTlsModule(TDynamicLibrary& module, const std::string& fileName);

// Through the process's module, loaded once and kept.
std::unique_ptr<IRpcTlsContext> MakeTlsClientContext(const std::string& trustFile);
std::unique_ptr<IRpcTlsContext> MakeTlsServerContext(const std::string& certificateFile, const std::string& keyFile);

} // namespace plat
