/*
 * Sets up the asio SSL contexts for both ends of a connection and wraps sockets with them. Client
 * and Server go through the private constructor, which sets the protocol limits, then load their
 * files; a load that fails becomes an ERpcError, and the unique_ptr frees the half-made context.
 * Wrap passes the context and the role on to a new stream.
 */
#include "platform/automation/tls/AsioTlsContext.h"

#include "platform/automation/tls/AsioTlsStream.h"

namespace plat {

AsioTlsContext::AsioTlsContext(asio::ssl::context::method method, asio::ssl::stream_base::handshake_type role,
                               asio::ssl::context::options extra)
    : m_context(method)
    , m_role(role)
{
    // With these versions ruled out, TLS 1.2 is the lowest that can be agreed on.
    m_context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2
                          | asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1
                          | asio::ssl::context::no_tlsv1_1 | extra);
}

std::unique_ptr<AsioTlsContext> AsioTlsContext::Client(const std::string& trustFile)
{
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<AsioTlsContext> tls(
        new AsioTlsContext(asio::ssl::context::tls_client, asio::ssl::stream_base::client, 0));
    // The installation's copy of the server's certificate is the only one trusted.
    asio::error_code ec;
    tls->m_context.load_verify_file(trustFile, ec);
    if (ec)
        throw ERpcError("cannot read the server certificate '" + trustFile + "': " + ec.message());
    // Without verify_peer a client's handshake would go through whatever certificate the server
    // shows.
    tls->m_context.set_verify_mode(asio::ssl::verify_peer | asio::ssl::verify_fail_if_no_peer_cert);
    return tls;
}

std::unique_ptr<AsioTlsContext> AsioTlsContext::Server(const std::string& certificateFile, const std::string& keyFile)
{
    std::unique_ptr<AsioTlsContext> tls(new AsioTlsContext(asio::ssl::context::tls_server,
                                                           asio::ssl::stream_base::server,
                                                           asio::ssl::context::single_dh_use));
    asio::error_code ec;
    tls->m_context.use_certificate_chain_file(certificateFile, ec);
    if (ec)
        throw ERpcError("Cannot use the TLS certificate '" + certificateFile + "': " + ec.message());
    // The certificate is loaded first, so OpenSSL also refuses here a key that does not belong to
    // it.
    tls->m_context.use_private_key_file(keyFile, asio::ssl::context::pem, ec);
    if (ec)
        throw ERpcError("Cannot use the TLS key '" + keyFile + "': " + ec.message());
    return tls;
}

// The stream keeps a reference to the socket, which must outlive it; the handshake is still the
// caller's to start.
std::unique_ptr<IRpcTlsStream> AsioTlsContext::Wrap(asio::ip::tcp::socket& socket, asio::any_io_executor executor)
{
    return std::make_unique<AsioTlsStream>(socket, m_context, m_role, std::move(executor));
}

} // namespace plat
