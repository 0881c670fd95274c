#include "platform/automation/tls/AsioTlsStream.h"

namespace plat {

AsioTlsStream::AsioTlsStream(asio::ip::tcp::socket& socket, asio::ssl::context& context,
                             asio::ssl::stream_base::handshake_type role, asio::any_io_executor executor)
    : m_stream(socket, context)
    , m_role(role)
    , m_executor(std::move(executor))
{
}

// The handlers come type-erased and have lost their executor: binding them
// again puts the intermediate steps of the TLS exchange on it too.
void AsioTlsStream::AsyncHandshake(Done done)
{
    m_stream.async_handshake(m_role, asio::bind_executor(m_executor, std::move(done)));
}

void AsioTlsStream::AsyncReadSome(asio::mutable_buffer buffer, Moved done)
{
    m_stream.async_read_some(buffer, asio::bind_executor(m_executor, std::move(done)));
}

void AsioTlsStream::AsyncWrite(asio::const_buffer buffer, Moved done)
{
    asio::async_write(m_stream, buffer, asio::bind_executor(m_executor, std::move(done)));
}

} // namespace plat
