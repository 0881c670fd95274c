#include "platform/automation/RpcServer.h"

#include "platform/automation/RpcSession.h"

#include <list>
#include <thread>

namespace plat {

struct RpcServer::Impl {
    struct Connection {
        std::shared_ptr<RpcSession> Session;
        std::thread Thread;
    };

    RpcServerSettings Settings;
    RootFactory Factory;
    RpcServer::Log LogLine;
    asio::io_context Io;
    asio::ip::tcp::acceptor Acceptor{Io};
    std::thread AcceptThread;
    std::uint16_t BoundPort = 0;
    bool Started = false;
    mutable std::mutex Mutex;
    std::list<Connection> Connections;

    void Accept()
    {
        Acceptor.async_accept([this](asio::error_code ec, asio::ip::tcp::socket socket) {
            if (ec == asio::error::operation_aborted || !Acceptor.is_open())
                return;
            if (!ec)
                Serve(std::move(socket));
            Accept();
        });
    }

    void Serve(asio::ip::tcp::socket socket)
    {
        if (OpenConnections() >= Settings.MaxConnections) {
            Refuse(socket, "Too many connections: the server serves " + std::to_string(Settings.MaxConnections)
                               + " at a time");
            return;
        }
        auto session = std::make_shared<RpcSession>(std::move(socket), Factory, Settings.MaxFrameSize, LogLine);
        std::lock_guard lock(Mutex);
        Connections.push_back(Connection{session, std::thread([session] { session->Run(); })});
    }

    std::size_t OpenConnections()
    {
        std::lock_guard lock(Mutex);
        Reap();
        return Connections.size();
    }

    // Without waiting on the client: the accept thread serves everyone.
    void Refuse(asio::ip::tcp::socket& socket, const std::string& why)
    {
        Write("Connection refused: " + why);
        const std::string frame = RpcSession::RefusalFrame(why, Settings.MaxFrameSize);
        asio::error_code ec;
        socket.non_blocking(true, ec);
        socket.write_some(asio::buffer(frame), ec);
        socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
        socket.close(ec);
    }

    // Joins the threads of closed connections; their Run has returned or is returning.
    void Reap()
    {
        for (auto it = Connections.begin(); it != Connections.end();) {
            if (it->Session->Finished()) {
                it->Thread.join();
                it = Connections.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Write(const std::string& line) const
    {
        if (LogLine)
            LogLine(line);
    }
};

RpcServer::RpcServer(RpcServerSettings settings, RootFactory factory, Log log)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->Settings = std::move(settings);
    m_impl->Factory = std::move(factory);
    m_impl->LogLine = std::move(log);
}

RpcServer::~RpcServer()
{
    Stop();
}

void RpcServer::Start()
{
    Impl& impl = *m_impl;
    if (impl.Started)
        return;
    const std::string where = impl.Settings.Address + ":" + std::to_string(impl.Settings.Port);
    asio::error_code ec;
    const asio::ip::address address = asio::ip::make_address(impl.Settings.Address, ec);
    if (ec)
        throw ERpcError("Invalid listening address '" + impl.Settings.Address + "'");
    const asio::ip::tcp::endpoint endpoint(address, impl.Settings.Port);
    impl.Acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        impl.Acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        impl.Acceptor.bind(endpoint, ec);
    if (!ec)
        impl.Acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        impl.Acceptor.close();
        throw ERpcError("Cannot listen on " + where + ": " + ec.message());
    }
    impl.BoundPort = impl.Acceptor.local_endpoint().port();
    impl.Accept();
    impl.AcceptThread = std::thread([&impl] { impl.Io.run(); });
    impl.Started = true;
}

void RpcServer::Stop()
{
    Impl& impl = *m_impl;
    if (!impl.Started)
        return;
    asio::post(impl.Io, [&impl] {
        asio::error_code ec;
        impl.Acceptor.close(ec);
    });
    impl.AcceptThread.join();
    std::list<Impl::Connection> connections;
    {
        std::lock_guard lock(impl.Mutex);
        connections.swap(impl.Connections);
    }
    for (auto& connection : connections)
        connection.Session->Shutdown();
    for (auto& connection : connections)
        connection.Thread.join();
    impl.Io.restart();
    impl.Started = false;
}

bool RpcServer::Running() const
{
    return m_impl->Started;
}

std::uint16_t RpcServer::Port() const
{
    return m_impl->BoundPort;
}

std::size_t RpcServer::ConnectionCount() const
{
    std::lock_guard lock(m_impl->Mutex);
    std::size_t open = 0;
    for (const auto& connection : m_impl->Connections)
        open += connection.Session->Finished() ? 0 : 1;
    return open;
}

} // namespace plat
