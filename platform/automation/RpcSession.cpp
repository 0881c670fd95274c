#include "platform/automation/RpcSession.h"

#include "platform/automation/RpcFrame.h"

#include <array>
#include <optional>

#include <sys/socket.h>

namespace plat {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// Error texts are cut to fit a frame, so that an error can always be answered.
constexpr std::size_t kMaxErrorClass = 256;

RpcAnswer Failure(std::uint32_t id, const char* className, const std::string& message, std::size_t maxFrameSize)
{
    RpcAnswer answer;
    answer.Id = id;
    answer.Failed = true;
    answer.ErrorClass = std::string(className).substr(0, kMaxErrorClass);
    answer.ErrorMessage = message.substr(0, maxFrameSize / 2);
    return answer;
}

std::string PeerAddress(const asio::ip::tcp::socket& socket)
{
    asio::error_code ec;
    const auto endpoint = socket.remote_endpoint(ec);
    return ec ? std::string() : endpoint.address().to_string();
}

std::string DescribePeer(const asio::ip::tcp::socket& socket)
{
    asio::error_code ec;
    const auto endpoint = socket.remote_endpoint(ec);
    return ec ? std::string("unknown peer") : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

} // namespace

RpcSession::RpcSession(asio::ip::tcp::socket socket, RpcRootFactory rootFactory, std::size_t maxFrameSize,
                       RpcLog log)
    : m_socket(std::move(socket))
    , m_rootFactory(std::move(rootFactory))
    , m_maxFrameSize(maxFrameSize)
    , m_log(std::move(log))
    , m_peerAddress(PeerAddress(m_socket))
    , m_peer(DescribePeer(m_socket))
{
}

RpcSession::~RpcSession() = default;

void RpcSession::Run()
{
    try {
        if (CreateRoot())
            Serve();
    } catch (const std::exception& e) {
        // Nothing may leave the connection's thread; out of memory ends the connection.
        Log(m_peer + ": connection ended: " + e.what());
    }
    CloseSocket();
    m_objects.Clear();
}

std::string RpcSession::RefusalFrame(const std::string& why, std::size_t maxFrameSize)
{
    RpcObjectTable none;
    return EncodeFrame(EncodeAnswer(Failure(0, "ERpcError", why, maxFrameSize), none), maxFrameSize);
}

bool RpcSession::CreateRoot()
{
    std::string why;
    try {
        if (DispatchRef root = m_rootFactory(m_peerAddress)) {
            m_objects.SetRoot(std::move(root));
            return true;
        }
        why = "the factory gave no object";
    } catch (const std::exception& e) {
        why = e.what();
    }
    why = "The server object could not be created: " + why;
    Log(m_peer + ": connection refused: " + why);
    SendFrame(RefusalFrame(why, m_maxFrameSize));
    return false;
}

void RpcSession::Serve()
{
    RpcFrameDecoder decoder(m_maxFrameSize);
    std::array<char, kReadChunk> chunk;
    bool serving = true;
    while (serving) {
        asio::error_code ec;
        const std::size_t received = m_socket.read_some(asio::buffer(chunk), ec);
        if (ec)
            break;
        try {
            decoder.Feed(chunk.data(), received);
            std::string payload;
            while (serving && decoder.Next(payload))
                serving = Handle(payload);
        } catch (const ERpcError& e) {
            // The stream cannot be cut into frames any more: say why, then hang up.
            Log(m_peer + ": " + e.Message());
            Send(Failure(0, e.ClassName(), e.Message(), m_maxFrameSize));
            serving = false;
        }
    }
}

void RpcSession::Shutdown()
{
    std::lock_guard lock(m_stateMutex);
    if (!m_closed)
        ::shutdown(m_socket.native_handle(), SHUT_RDWR);
}

bool RpcSession::Finished() const
{
    std::lock_guard lock(m_stateMutex);
    return m_closed;
}

bool RpcSession::Handle(const std::string& payload)
{
    std::optional<RpcInbound> message;
    try {
        message.emplace(payload);
    } catch (const Exception& e) {
        return Send(Failure(0, e.ClassName(), e.Message(), m_maxFrameSize));
    }
    if (message->Type() == RpcMessageType::Notification) {
        try {
            const RpcRelease release = message->Release();
            m_objects.Release(release.Object, release.Count);
        } catch (const Exception& e) {
            Log(m_peer + ": " + e.Message());
        }
        return true;
    }
    if (message->Type() == RpcMessageType::Answer)
        return Send(Failure(message->Id(), "ERpcError", "Malformed message: a client sends no answers", m_maxFrameSize));
    RpcAnswer answer;
    std::string member = "an unreadable request";
    try {
        const RpcRequest request = message->Request(m_objects);
        member = request.Member;
        answer = Execute(request);
    } catch (const Exception& e) {
        answer = Failure(message->Id(), e.ClassName(), e.Message(), m_maxFrameSize);
    } catch (const std::exception& e) {
        answer = Failure(message->Id(), "Exception", e.what(), m_maxFrameSize);
    } catch (...) {
        answer = Failure(message->Id(), "Exception", "Unknown error in the server object", m_maxFrameSize);
    }
    if (answer.Failed)
        Log(m_peer + ": " + member + " failed: " + answer.ErrorClass + ": " + answer.ErrorMessage);
    return Send(answer);
}

RpcAnswer RpcSession::Execute(const RpcRequest& request)
{
    DispatchRef object = m_objects.IdToObject(request.Object);
    RpcAnswer answer;
    answer.Id = request.Id;
    std::vector<Variant> values = request.Args;
    std::vector<Variant> args = values;
    for (std::uint32_t index : request.Refs)
        args[index] = Variant::Ref(values[index]);
    answer.Result = object->Invoke(request.Member, request.Kind, args);
    for (std::uint32_t index : request.Refs)
        answer.RefValues.push_back(values[index]);
    return answer;
}

bool RpcSession::Send(const RpcAnswer& answer)
{
    std::string payload;
    try {
        payload = EncodeFrame(EncodeAnswer(answer, m_objects), m_maxFrameSize);
    } catch (const Exception& e) {
        payload = EncodeFrame(EncodeAnswer(Failure(answer.Id, e.ClassName(), e.Message(), m_maxFrameSize), m_objects),
                              m_maxFrameSize);
    }
    return SendFrame(payload);
}

bool RpcSession::SendFrame(const std::string& frame)
{
    asio::error_code ec;
    asio::write(m_socket, asio::buffer(frame), ec);
    return !ec;
}

void RpcSession::Log(const std::string& line) const
{
    if (m_log)
        m_log(line);
}

void RpcSession::CloseSocket()
{
    std::lock_guard lock(m_stateMutex);
    asio::error_code ec;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    m_socket.close(ec);
    m_closed = true;
}

} // namespace plat
