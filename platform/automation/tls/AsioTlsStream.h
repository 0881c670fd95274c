/*
 * Runs TLS over a socket that belongs to someone else, with completion handlers bound to one
 * executor.
 */
#pragma once

#include <asio/ssl.hpp>

#include "platform/automation/RpcTls.h"

namespace plat {

// asio's SSL layer over the session's or channel's own socket.
class AsioTlsStream final : public IRpcTlsStream {
public:
    AsioTlsStream(asio::ip::tcp::socket& socket, asio::ssl::context& context, asio::ssl::stream_base::handshake_type role,
                  asio::any_io_executor executor);

    // Must complete before the first read or write.
    void AsyncHandshake(Done done) override;
    void AsyncReadSome(asio::mutable_buffer buffer, Moved done) override;
    void AsyncWrite(asio::const_buffer buffer, Moved done) override;

private:
    // Holds the socket by reference, so the socket must outlive this stream.
    asio::ssl::stream<asio::ip::tcp::socket&> m_stream;
    asio::ssl::stream_base::handshake_type m_role;
    asio::any_io_executor m_executor;
};

} // namespace plat
