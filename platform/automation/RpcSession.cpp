/*
 * Runs one connection as a cycle of read, decode, call and answer on a strand, so its state needs
 * no lock. Start finishes the TLS handshake if there is one, gets the root object and begins to
 * read; Received gathers bytes until HandleBuffered can cut out a frame for Handle. An answer goes
 * out through SendFrame, whose completion calls Sent, and only then does the next frame get its
 * turn. Calls before a login run on another executor and come back to the strand. One timer
 * watches the current stage.
 */
#include "platform/automation/RpcSession.h"

#include "platform/automation/RpcFrame.h"
#include "platform/automation/RpcLoginGate.h"

#include <optional>

namespace plat {

namespace {

// Read at once while no frame header is known: small frames come in one read.
constexpr std::size_t kReadAhead = 4 * 1024;
// A frame's buffer grows as its bytes arrive, never by the announced length alone.
constexpr std::size_t kGrowth = 64 * 1024;
// A message may take three times its size once decoded (its bytes stay beside
// it, so four in all), and small messages up to this.
constexpr std::size_t kDecodeFactor = 3;
constexpr std::size_t kMinDecodeBudget = 256 * 1024;

// Objects a connection may hold before its login: the few the login needs.
constexpr std::size_t kObjectsBeforeLogin = 8;

// Error texts are cut to fit a frame, so that an error can always be answered.
constexpr std::size_t kMaxErrorClass = 256;

// The message gets at most half of the largest frame, which leaves the other half for the class
// name and the encoding around them: with a limit of 1000 bytes the text is cut at 500.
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

// Whole seconds are written as such, anything else in milliseconds: 30000 gives "30 s", 1500 gives
// "1500 ms".
std::string Seconds(std::chrono::milliseconds span)
{
    const auto ms = span.count();
    return ms % 1000 ? std::to_string(ms) + " ms" : std::to_string(ms / 1000) + " s";
}

// The decoded values are the arguments: by-reference ones refer to them, the rest are moved.
RpcAnswer Execute(IDispatch& object, RpcRequest& request)
{
    RpcAnswer answer;
    answer.Id = request.Id;
    std::vector<Variant> args;
    args.reserve(request.Args.size());
    auto ref = request.Refs.begin();
    // Refs is walked once beside the arguments, which is why it must be ascending. With three
    // arguments and Refs [1], the first and third are moved into args and the second stays in
    // request.Args, where the call changes it and RefValues picks it up. The request must
    // therefore outlive the Invoke.
    for (std::uint32_t i = 0; i < request.Args.size(); ++i) {
        if (ref != request.Refs.end() && *ref == i) {
            args.push_back(Variant::Ref(request.Args[i]));
            ++ref;
        } else {
            args.push_back(std::move(request.Args[i]));
        }
    }
    answer.Result = object.Invoke(request.Member, request.Kind, args);
    answer.RefValues.reserve(request.Refs.size());
    for (std::uint32_t index : request.Refs)
        answer.RefValues.push_back(std::move(request.Args[index]));
    return answer;
}

std::uint32_t FrameLength(const std::string& header)
{
    std::uint32_t size = 0;
    // The length is sent with its highest byte first: a header ending in 01 2C, with zeros before,
    // gives 300. Without the cast a byte of 80 or more could be sign-extended and spoil the higher
    // bits.
    for (std::size_t i = 0; i < kFrameHeaderSize; ++i)
        size = (size << 8) | static_cast<unsigned char>(header[i]);
    return size;
}

} // namespace

RpcSession::RpcSession(asio::ip::tcp::socket socket, const RpcServerSettings& settings, IRpcTlsContext* tls,
                       asio::any_io_executor loginCalls, RpcLog log, std::function<void()> closed)
    : m_strand(asio::make_strand(socket.get_executor()))
    , m_socket(std::move(socket))
    , m_timer(m_strand)
    , m_loginCalls(std::move(loginCalls))
    , m_settings(settings)
    , m_log(std::move(log))
    , m_closed(std::move(closed))
    , m_peerAddress(PeerAddress(m_socket))
    , m_peer(DescribePeer(m_socket))
    , m_objects(settings.MaxObjects)
{
    // A failure to set the option is ignored, since the connection works without it, only with
    // small answers possibly delayed.
    asio::error_code ec;
    m_socket.set_option(asio::ip::tcp::no_delay(true), ec);
    if (tls)
        m_tls = tls->Wrap(m_socket, m_strand);
}

RpcSession::~RpcSession() = default;

// Runs one step of a handler and turns a standard exception into the end of the connection.
// Handlers that go on with the connection's work pass through here, as an exception leaving them
// would surface in the loop shared with other connections.
template <typename Body>
void RpcSession::Guarded(Body body)
{
    try {
        body();
    } catch (const std::exception& e) {
        // Nothing may leave a server thread: out of memory ends this connection only.
        CloseFor(std::string("connection ended: ") + e.what());
    }
}

void RpcSession::Start(RpcRootFactory rootFactory)
{
    // Start is called from the acceptor's thread, so the work is posted to the strand. The
    // captured pointer keeps the session alive, as the one in each later handler does.
    asio::post(m_strand, [self = shared_from_this(), factory = std::move(rootFactory)] {
        self->Guarded([&] {
            // The handshake counts towards the first call.
            self->Arm(Wait::FirstCall);
            if (!self->m_tls)
                return self->Begin(factory);
            self->m_tls->AsyncHandshake(
                asio::bind_executor(self->m_strand, [self, factory](asio::error_code ec) {
                    if (ec)
                        return self->CloseFor("TLS handshake failed: " + ec.message());
                    self->Guarded([&] { self->Begin(factory); });
                }));
        });
    });
}

void RpcSession::Begin(const RpcRootFactory& factory)
{
    // The connection may have been closed by Shutdown or the deadline before this step got its
    // turn. When CreateRoot fails it has already sent the refusal, so nothing more is read.
    if (m_open && CreateRoot(factory))
        ReadMore();
}

template <typename Handler>
void RpcSession::ReadSome(asio::mutable_buffer buffer, Handler handler)
{
    // Binding to the strand keeps this completion from running beside the timer's handler or a
    // posted Shutdown.
    auto bound = asio::bind_executor(m_strand, std::move(handler));
    if (m_tls)
        m_tls->AsyncReadSome(buffer, std::move(bound));
    else
        m_socket.async_read_some(buffer, std::move(bound));
}

template <typename Handler>
void RpcSession::Write(Handler handler)
{
    // The write refers to the bytes of m_out without copying them, so m_out must stay untouched
    // until the handler runs. The cycle allows for this by having one answer on its way at a time.
    auto bound = asio::bind_executor(m_strand, std::move(handler));
    if (m_tls)
        m_tls->AsyncWrite(asio::buffer(m_out), std::move(bound));
    else
        asio::async_write(m_socket, asio::buffer(m_out), std::move(bound));
}

void RpcSession::Shutdown()
{
    asio::post(m_strand, [self = shared_from_this()] { self->Close(); });
}

std::string RpcSession::RefusalFrame(const std::string& why, std::size_t maxFrameSize)
{
    // Encoding asks for an object mapper, but a failure carries no objects, so a table that may
    // hold none will do. Id 0 stands for no particular request.
    RpcObjectTable none(0);
    return EncodeAnswerFrame(Failure(0, "ERpcError", why, maxFrameSize), none, maxFrameSize);
}

bool RpcSession::CreateRoot(const RpcRootFactory& factory)
{
    std::string why;
    try {
        if (DispatchRef root = factory(m_peerAddress)) {
            // The gate is looked up before the root is moved into the table. It stays null for a
            // root without one, and calls are then served with no login.
            m_gate = dynamic_cast<IRpcLoginGate*>(root.get());
            m_objects.SetRoot(std::move(root));
            return true;
        }
        why = "the factory gave no object";
    } catch (const std::exception& e) {
        why = e.what();
    }
    why = "The server object could not be created: " + why;
    Log(m_peer + ": connection refused: " + why);
    SendFrame(RefusalFrame(why, m_settings.MaxFrameSize), true);
    return false;
}

void RpcSession::ReadMore()
{
    if (!m_open)
        return;
    // With no header yet, one read-ahead is asked for. Once the size is known the buffer at least
    // doubles or grows by kGrowth, whichever is more, up to the frame's end: in a frame of 1000000
    // bytes, 4096 received bytes give room for 69632, and those give room for 139264. A peer that
    // only announces a large frame thus costs little memory.
    std::size_t want = m_have + kReadAhead;
    if (m_frameSize != 0)
        want = std::min(kFrameHeaderSize + m_frameSize, std::max(2 * m_have, m_have + kGrowth));
    if (m_in.size() < want)
        m_in.resize(want);
    ReadSome(asio::buffer(m_in.data() + m_have, m_in.size() - m_have),
             [self = shared_from_this()](asio::error_code ec, std::size_t count) {
                 if (ec) {
                     // An aborted read is the result of the session's own Close and needs no
                     // further handling.
                     if (self->m_open && ec != asio::error::operation_aborted) {
                         if (self->m_have != 0 && ec == asio::error::eof)
                             self->Log(self->m_peer + ": closed in the middle of a frame");
                         self->Close();
                     }
                     return;
                 }
                 self->Guarded([&] { self->Received(count); });
             });
}

void RpcSession::Received(std::size_t count)
{
    if (!m_open)
        return;
    // Only the first bytes of a frame start its deadline. Later ones do not extend it, so a peer
    // sending byte by byte must still finish within the frame timeout.
    if (!m_framed && count != 0) {
        m_framed = true;
        Arm(Wait::Frame);
    }
    m_have += count;
    if (!HandleBuffered())
        ReadMore();
}

// Returns true when a frame was taken or refused; reading then resumes from Sent, if at all. False
// means more bytes are needed and the caller must read. Doing both would put two reads on one
// buffer.
bool RpcSession::HandleBuffered()
{
    // A m_frameSize of 0 means the header is not read yet. The test is on m_have because m_in is
    // usually longer than what has been received.
    if (m_frameSize == 0 && m_have >= kFrameHeaderSize) {
        const std::uint32_t size = FrameLength(m_in);
        if (size == 0 || size > m_settings.MaxFrameSize) {
            const std::string why = size == 0 ? std::string("Empty frame")
                                              : "Frame of " + std::to_string(size) + " bytes exceeds the limit of "
                                                    + std::to_string(m_settings.MaxFrameSize) + " bytes";
            // The stream cannot be cut into frames any more: say why, then hang up.
            Refuse(0, ERpcLimit(why));
            return true;
        }
        m_frameSize = size;
    }
    if (m_frameSize == 0 || m_have < kFrameHeaderSize + m_frameSize)
        return false;
    const std::size_t end = kFrameHeaderSize + m_frameSize;
    // Bytes past the frame belong to the next one and are kept: with the end at 104 and 150
    // received, 46 move to the new m_in. The unused room behind m_have is left out.
    std::string rest = m_in.substr(end, m_have - end);
    m_in.resize(end);
    std::string frame = std::move(m_in);
    m_in = std::move(rest);
    m_have = m_in.size();
    // The state must be ready for the next frame before Handle runs, since a release goes through
    // Sent straight back into this method.
    m_frameSize = 0;
    m_framed = false;
    Handle(std::move(frame));
    return true;
}

void RpcSession::Handle(std::string frame)
{
    const std::size_t size = frame.size() - kFrameHeaderSize;
    // A frame of 10000 bytes gets the minimum of 262144, one of 1 MiB gets 3 MiB.
    const std::size_t budget = std::max(kMinDecodeBudget, kDecodeFactor * size);
    std::optional<RpcInbound> message;
    // A limit exceeded ends the connection. Other errors are answered under id 0, as there is no
    // message to take an id from, and reading goes on because the frame's bounds were still sound.
    try {
        message.emplace(std::move(frame), budget, kFrameHeaderSize);
    } catch (const ERpcLimit& e) {
        return Refuse(0, e);
    } catch (const Exception& e) {
        return Send(Failure(0, e.ClassName(), e.Message(), m_settings.MaxFrameSize));
    }
    if (message->Type() == RpcMessageType::Notification) {
        try {
            const RpcRelease release = message->Release();
            m_objects.Release(release.Object, release.Count);
        } catch (const Exception& e) {
            Log(m_peer + ": " + e.Message());
        }
        // A release has no answer whose completion would continue the cycle, so Sent is called
        // directly, also after a failed one.
        return Sent();
    }
    if (message->Type() == RpcMessageType::Answer)
        return Send(Failure(message->Id(), "ERpcError", "Malformed message: a client sends no answers",
                            m_settings.MaxFrameSize));
    const std::uint32_t id = message->Id();
    // Respond holds this string by reference: its log line shows the member's name once the
    // request is decoded, and this text if decoding fails.
    std::string member = "an unreadable request";
    Respond(id, member, [&]() -> std::optional<RpcAnswer> {
        RpcRequest request = message->Request(m_objects);
        message.reset(); // the bytes are read: let them go before the call
        member = request.Member;
        const bool loggedIn = !m_gate || m_gate->LoggedIn();
        if (!loggedIn && !m_gate->ServedBeforeLogin(member))
            throw ERpcLimit(member + " refused: the connection has not logged in");
        // Set at every call, so the limit rises with the first call after the login; the answer to
        // the login call itself is still encoded under the low one. With MaxObjects at 1000 that
        // is 8 before and 1000 after; with 5 it is 5 throughout.
        m_objects.SetLimit(loggedIn ? m_settings.MaxObjects : std::min(kObjectsBeforeLogin, m_settings.MaxObjects));
        DispatchRef object = m_objects.IdToObject(request.Object);
        // A logged-in call runs right here and holds its loop until it returns. Before the login
        // it goes to the login threads, so that a slow one does not hold up the loop's other
        // connections.
        if (loggedIn)
            return Execute(*object, request);
        CallAside(std::move(object), std::move(request));
        return std::nullopt;
    });
}

// Turns the outcome of body into what the client gets. A limit closes the connection, other
// exceptions become error answers, and lack of memory is passed on to Guarded, which ends the
// connection. An empty result means CallAside has taken the call and its answer will come through
// here later.
template <typename Body>
void RpcSession::Respond(std::uint32_t id, const std::string& member, Body body)
{
    std::optional<RpcAnswer> answer;
    try {
        answer = body();
        if (!answer)
            return;
    } catch (const ERpcLimit& e) {
        return Refuse(id, e);
    } catch (const Exception& e) {
        answer = Failure(id, e.ClassName(), e.Message(), m_settings.MaxFrameSize);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        answer = Failure(id, "Exception", e.what(), m_settings.MaxFrameSize);
    } catch (...) {
        answer = Failure(id, "Exception", "Unknown error in the server object", m_settings.MaxFrameSize);
    }
    if (answer->Failed)
        Log(m_peer + ": " + member + " failed: " + answer->ErrorClass + ": " + answer->ErrorMessage);
    Send(*answer);
}

void RpcSession::CallAside(DispatchRef object, RpcRequest request)
{
    // The objects of the call go with it and come back with its answer: the
    // table, the socket and the gate stay on the strand.
    Arm(Wait::Call, request.Member);
    // Tracked work keeps the connection's loop running while the call is away. Without it, a
    // stopping server could see the loop finish before the answer is posted back.
    auto back = asio::prefer(m_strand, asio::execution::outstanding_work.tracked);
    asio::post(m_loginCalls, [self = shared_from_this(), back, object = std::move(object),
                              request = std::move(request)]() mutable {
        std::optional<RpcAnswer> answer;
        std::exception_ptr error;
        try {
            answer = Execute(*object, request);
        } catch (...) {
            // The exception travels to the strand and is rethrown inside Respond, so a call made
            // aside fails in the same way as one made directly.
            error = std::current_exception();
        }
        asio::post(back, [self, object = std::move(object), id = request.Id, member = std::move(request.Member),
                          answer = std::move(answer), error]() mutable {
            // The reference is dropped before the check, so it is let go on the strand even when
            // the connection was closed during the call. The answer is then discarded.
            object.reset();
            if (!self->m_open)
                return;
            self->Guarded([&] {
                self->Respond(id, member, [&] {
                    if (error)
                        std::rethrow_exception(error);
                    return std::move(answer);
                });
            });
        });
    });
}

void RpcSession::Send(const RpcAnswer& answer)
{
    std::string frame;
    try {
        // Encoding gives ids to the objects in the answer, so it can fail when the table is full,
        // which closes the connection. After any other Exception the client gets that error under
        // the same id instead of waiting for a result.
        frame = EncodeAnswerFrame(answer, m_objects, m_settings.MaxFrameSize);
    } catch (const ERpcLimit& e) {
        return Refuse(answer.Id, e);
    } catch (const Exception& e) {
        frame = EncodeAnswerFrame(Failure(answer.Id, e.ClassName(), e.Message(), m_settings.MaxFrameSize), m_objects,
                                  m_settings.MaxFrameSize);
    }
    SendFrame(std::move(frame), false);
}

void RpcSession::Refuse(std::uint32_t id, const ERpcLimit& limit)
{
    Log(m_peer + ": connection closed: " + limit.Message());
    RpcObjectTable none(0);
    // Peers know transport failures by one class.
    SendFrame(EncodeAnswerFrame(Failure(id, "ERpcError", limit.Message(), m_settings.MaxFrameSize), none,
                                m_settings.MaxFrameSize),
              true);
}

void RpcSession::SendFrame(std::string frame, bool thenClose)
{
    if (!m_open)
        return;
    m_out = std::move(frame);
    // The deadline covers the whole write, so a client that does not read its answer cannot hold
    // the connection open.
    Arm(Wait::Answer);
    Write([self = shared_from_this(), thenClose](asio::error_code ec, std::size_t) {
        self->m_out = std::string();
        if (ec || thenClose)
            return self->Close();
        self->Guarded([&] { self->Sent(); });
    });
}

void RpcSession::Sent()
{
    if (!m_open)
        return;
    // Bytes left over from the last read already belong to the next frame, so its deadline starts
    // now; with none the connection is idle.
    m_framed = m_have != 0;
    Arm(m_framed ? Wait::Frame : Wait::Idle);
    // The buffer is tried before the socket: a whole request may already be in it, and its sender
    // may send nothing more until it is answered.
    if (!HandleBuffered())
        ReadMore();
}

std::chrono::milliseconds RpcSession::Span(Wait wait) const
{
    switch (wait) {
    case Wait::FirstCall: return m_settings.FirstCallTimeout;
    case Wait::Idle: return m_settings.IdleTimeout;
    case Wait::Frame:
    case Wait::Call:
    case Wait::Answer: break;
    }
    return m_settings.FrameTimeout;
}

std::string RpcSession::Overdue() const
{
    const std::string span = Seconds(Span(m_wait));
    switch (m_wait) {
    case Wait::FirstCall: return "no call within " + span + " of connecting";
    case Wait::Frame: return "a frame was not completed within " + span;
    case Wait::Call: return m_waitingFor + " did not return within " + span;
    case Wait::Answer: return "an answer could not be sent within " + span;
    case Wait::Idle: break;
    }
    return "idle for " + span;
}

// Every call moves the deadline on two or three times, each time later than
// before but for the step from idle to reading a frame. Setting the timer
// anew each time cost a system call and the cancelled wait's handler, so the
// timer is set again only for a deadline earlier than its own; when it
// fires before the deadline of the moment, it waits on for that.
void RpcSession::Arm(Wait wait, std::string waitingFor)
{
    m_wait = wait;
    m_waitingFor = std::move(waitingFor);
    m_deadline = Clock::now() + Span(wait);
    // Suppose the timer stands at 300 s for an idle connection and a frame with a 30 s limit
    // begins at 10 s: 40 is earlier, so the timer is set anew. An answer begun at 12 s moves the
    // deadline to 42; the timer still fires at 40 and then waits for the rest.
    if (!m_timerSet || m_deadline < m_timer.expiry())
        SetTimer();
}

void RpcSession::SetTimer()
{
    m_timerSet = true;
    // Setting a new expiry cannot call back a wait that has already completed and is queued to run
    // without an error. Such a handler finds an older generation here and does nothing.
    const std::uint64_t generation = ++m_timerGeneration;
    m_timer.expires_at(m_deadline);
    m_timer.async_wait([self = shared_from_this(), generation](asio::error_code ec) {
        if (ec || generation != self->m_timerGeneration || !self->m_open)
            return;
        self->m_timerSet = false;
        if (Clock::now() < self->m_deadline)
            return self->SetTimer();
        self->CloseFor(self->Overdue());
    });
}

void RpcSession::CloseFor(const std::string& reason)
{
    if (!m_open)
        return;
    Log(m_peer + ": connection closed: " + reason);
    Close();
}

void RpcSession::Close()
{
    if (!m_open)
        return;
    // Cleared first, so that handlers still queued find the connection closed, and a second Close
    // returns early. The server's counts of connections therefore go down once for each session.
    m_open = false;
    asio::error_code ec;
    m_timer.cancel();
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    m_socket.close(ec);
    m_in = std::string();
    // The server counts the connection gone with its socket, before its
    // objects are: who sees them released sees the connection's loop free.
    if (m_closed)
        m_closed();
    // Objects may hold database connections: they go with the connection, not with its last handler.
    m_objects.Clear();
}

void RpcSession::Log(const std::string& line) const
{
    if (m_log)
        m_log(line);
}

} // namespace plat
