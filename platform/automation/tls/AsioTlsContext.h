#pragma once

#include <asio/ssl.hpp>

#include "platform/automation/RpcTls.h"

#include <string>

namespace plat {

// TLS 1.2 and later. A client trusts only the one certificate it is given
// and insists on seeing it; a server presents its certificate chain.
class AsioTlsContext final : public IRpcTlsContext {
public:
    // Raise ERpcError naming the file that cannot be used.
    static std::unique_ptr<AsioTlsContext> Client(const std::string& trustFile);
    static std::unique_ptr<AsioTlsContext> Server(const std::string& certificateFile, const std::string& keyFile);

    std::unique_ptr<IRpcTlsStream> Wrap(asio::ip::tcp::socket& socket, asio::any_io_executor executor) override;

private:
    AsioTlsContext(asio::ssl::context::method method, asio::ssl::stream_base::handshake_type role,
                   asio::ssl::context::options extra);

    asio::ssl::context m_context;
    asio::ssl::stream_base::handshake_type m_role;
};

} // namespace plat
