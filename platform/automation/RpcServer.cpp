#include "platform/automation/RpcServer.h"

#include "platform/automation/RpcSession.h"

#include <atomic>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <climits>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace plat {

namespace {

// After a failed accept that is not the client's fault (no memory, no buffers).
constexpr std::chrono::milliseconds kAcceptPause{50};
// Descriptors kept free for what serving needs besides sockets: database
// connections, the log file, libraries loaded late.
constexpr int kDescriptorReserve = 16;

// The lowest descriptor a connection may not have; descriptors are handed
// out lowest first, so a socket at or above it leaves less than the reserve.
int DescriptorCeiling()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > INT_MAX)
        return INT_MAX;
    return static_cast<int>(limit.rlim_cur) - kDescriptorReserve;
}

bool OutOfDescriptors(const asio::error_code& ec)
{
    return ec == asio::error::no_descriptors || ec.value() == ENFILE;
}

} // namespace

struct RpcServer::Impl {
    RpcServerSettings Settings;
    RootFactory Factory;
    RpcServer::Log LogLine;
    // The acceptor's loop and thread, and one event loop per serving thread,
    // each running the connections it was given from accept to close: the
    // thread that sees a connection's bytes also runs its call, with no
    // hand-over between threads. A long call holds up only its own loop's
    // connections, never the accepting of new ones.
    asio::io_context Io{1};
    std::vector<std::unique_ptr<asio::io_context>> Loops;
    // The connections each loop serves.
    std::vector<std::atomic<std::size_t>> Load;
    std::size_t NextLoop = 0;
    // The acceptor's handlers and Stop's closing of it run one at a time.
    asio::strand<asio::io_context::executor_type> AcceptStrand{Io.get_executor()};
    asio::ip::tcp::acceptor Acceptor{AcceptStrand};
    asio::steady_timer Pause{AcceptStrand};
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> Work;
    std::vector<std::thread> Threads;
    std::optional<asio::thread_pool> LoginCalls;
    std::uint16_t BoundPort = 0;
    bool Started = false;
    // Held open so that a connection can still be accepted and told why it is
    // refused when the process has no descriptor left.
    int SpareDescriptor = -1;
    // Made while descriptors are plentiful: a refusal then needs none but the socket's.
    std::string OutOfDescriptorsFrame;
    std::unique_ptr<IRpcTlsContext> Tls;
    int Ceiling = INT_MAX;
    std::atomic<std::size_t> Open{0};
    std::mutex Mutex;
    std::list<std::weak_ptr<RpcSession>> Sessions;
    bool Stopping = false;

    void Accept()
    {
        // Sockets on the plain executor: each connection makes a strand of its own.
        Acceptor.async_accept(Io, [this](asio::error_code ec, asio::ip::tcp::socket socket) {
            if (ec == asio::error::operation_aborted || !Acceptor.is_open())
                return;
            try {
                if (!ec)
                    Serve(std::move(socket));
                else if (OutOfDescriptors(ec))
                    return RefuseWithSpare();
                else
                    return AcceptLater("Cannot accept a connection: " + ec.message());
            } catch (const std::exception& e) {
                // Out of memory for one more connection: that connection is refused, the server goes on.
                Write(std::string("Connection refused: ") + e.what());
            }
            Accept();
        });
    }

    // A new connection goes to the loop that serves the fewest at the moment
    // it is accepted, the next in turn among equals. Taken strictly in turn,
    // every client's short login connection took a turn too, and the long
    // ones doubled up on every other loop while the rest stood idle.
    std::size_t LeastLoaded()
    {
        const std::size_t loops = Load.size();
        std::size_t best = NextLoop++ % loops;
        for (std::size_t step = 1; step < loops; ++step) {
            const std::size_t candidate = (best + step) % loops;
            if (Load[candidate] < Load[best])
                best = candidate;
        }
        return best;
    }


    void AcceptLater(const std::string& why)
    {
        Write(why);
        Pause.expires_after(kAcceptPause);
        Pause.async_wait([this](asio::error_code ec) {
            if (!ec && Acceptor.is_open())
                Accept();
        });
    }

    static constexpr const char* kNoDescriptor = "the server has no file descriptor left";

    void RefuseWithSpare()
    {
        const std::string why = kNoDescriptor;
        if (SpareDescriptor < 0)
            return AcceptLater("Cannot accept a connection: " + why);
        ::close(SpareDescriptor);
        SpareDescriptor = -1;
        asio::error_code ec;
        asio::ip::tcp::socket socket(Io);
        Acceptor.accept(socket, ec);
        if (!ec)
            Refuse(socket, why, OutOfDescriptorsFrame);
        SpareDescriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (SpareDescriptor < 0)
            return AcceptLater("Cannot accept a connection: " + why);
        Accept();
    }

    static asio::ip::tcp::socket MovedTo(asio::io_context& loop, asio::ip::tcp::socket socket)
    {
        const asio::ip::tcp protocol = socket.local_endpoint().protocol();
        return asio::ip::tcp::socket(loop, protocol, socket.release());
    }

    void Serve(asio::ip::tcp::socket socket)
    {
        if (socket.native_handle() >= Ceiling) {
            Refuse(socket, kNoDescriptor, OutOfDescriptorsFrame);
            return;
        }
        if (Open >= Settings.MaxConnections) {
            const std::string why = "Too many connections: the server serves "
                                    + std::to_string(Settings.MaxConnections) + " at a time";
            Refuse(socket, why, RpcSession::RefusalFrame(why, Settings.MaxFrameSize));
            return;
        }
        const std::size_t loop = LeastLoaded();
        socket = MovedTo(*Loops[loop], std::move(socket));
        auto session = std::make_shared<RpcSession>(std::move(socket), Settings, Tls.get(),
                                                    LoginCalls->get_executor(), LogLine, [this, loop] {
                                                        --Open;
                                                        --Load[loop];
                                                    });
        {
            std::lock_guard lock(Mutex);
            if (Stopping)
                return;
            Sessions.remove_if([](const std::weak_ptr<RpcSession>& s) { return s.expired(); });
            Sessions.push_back(session);
        }
        ++Open;
        ++Load[loop];
        session->Start(Factory);
    }

    // Without waiting on the client: a refusal must cost the server nothing.
    void Refuse(asio::ip::tcp::socket& socket, const std::string& why, const std::string& frame)
    {
        Write("Connection refused: " + why);
        asio::error_code ec;
        socket.non_blocking(true, ec);
        socket.write_some(asio::buffer(frame), ec);
        socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
        socket.close(ec);
    }

    void UseTls()
    {
        if (Settings.TlsCertificateFile.empty() && Settings.TlsKeyFile.empty())
            return;
        Tls = MakeTlsServerContext(Settings.TlsCertificateFile, Settings.TlsKeyFile);
    }

    void Run(asio::io_context& io)
    {
        // A handler that throws must not take a server thread with it.
        for (;;) {
            try {
                io.run();
                return;
            } catch (const std::exception& e) {
                Write(std::string("Server thread: ") + e.what());
            }
        }
    }

    // Every loop is made before the first thread runs, since the acceptor's
    // thread picks among them from its first connection on.
    void StartThreads()
    {
        const std::size_t count = std::max<std::size_t>(1, Settings.Threads);
        try {
            LoginCalls.emplace(std::max<std::size_t>(1, Settings.LoginThreads));
            Work.push_back(asio::make_work_guard(Io));
            while (Loops.size() < count) {
                asio::io_context& io = *Loops.emplace_back(std::make_unique<asio::io_context>(1));
                Work.push_back(asio::make_work_guard(io));
            }
            Load = std::vector<std::atomic<std::size_t>>(count);
            Accept();
            Threads.emplace_back([this] { Run(Io); });
            for (const auto& loop : Loops)
                Threads.emplace_back([this, &io = *loop] { Run(io); });
        } catch (const std::system_error& e) {
            StopThreads();
            throw ERpcError("Cannot start " + std::to_string(count) + " server threads: " + e.what());
        }
    }

    void StopThreads()
    {
        Work.clear();
        for (std::thread& thread : Threads)
            thread.join();
        Threads.clear();
        Loops.clear();
        // A call before a login keeps its connection's loop running until it
        // returned, so the login threads have nothing left by now.
        if (LoginCalls)
            LoginCalls->join();
        LoginCalls.reset();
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
    impl.UseTls();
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
    impl.SpareDescriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    impl.OutOfDescriptorsFrame = RpcSession::RefusalFrame(Impl::kNoDescriptor, impl.Settings.MaxFrameSize);
    impl.Ceiling = DescriptorCeiling();
    impl.Io.restart();
    impl.Stopping = false;
    try {
        impl.StartThreads();
    } catch (...) {
        impl.Acceptor.close(ec);
        throw;
    }
    impl.Started = true;
}

void RpcServer::Stop()
{
    Impl& impl = *m_impl;
    if (!impl.Started)
        return;
    asio::post(impl.AcceptStrand, [&impl] {
        asio::error_code ec;
        impl.Acceptor.close(ec);
        impl.Pause.cancel();
    });
    std::list<std::weak_ptr<RpcSession>> sessions;
    {
        std::lock_guard lock(impl.Mutex);
        impl.Stopping = true;
        sessions.swap(impl.Sessions);
    }
    for (const auto& weak : sessions)
        if (auto session = weak.lock())
            session->Shutdown();
    // The threads return once the last connection has closed and its call finished.
    impl.StopThreads();
    if (impl.SpareDescriptor >= 0)
        ::close(impl.SpareDescriptor);
    impl.SpareDescriptor = -1;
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
    return m_impl->Open;
}

} // namespace plat
