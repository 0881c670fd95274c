/*
 * Writes and reads requests, answers and release notifications as nested arrays. Each kind has one
 * writer, which the encoders wrap either bare or behind room for a frame header. Reading takes two
 * stages: the RpcInbound constructor checks the complete value and reads the envelope, then
 * Request, Answer or Release decodes what follows, raising if the message is of another kind.
 * Variants pass through the WireObjectMapper, and its repeats are told where a message ends at the
 * same point in writing and in reading.
 */
#include "platform/automation/RpcMessage.h"

#include "platform/automation/RpcFrame.h"
#include "platform/automation/RpcSettings.h"

#include <algorithm>

namespace plat {

namespace {

// A mapper may supply no repeats, in which case there is nothing to end.
void EndMessage(WireRepeats* repeats)
{
    if (repeats)
        repeats->EndMessage();
}

const char* const kInvokeMethod = "Invoke";
const char* const kReleaseMethod = "Release";
// The envelope adds a few levels; an array map adds one level per variant level.
constexpr std::size_t kMaxMessageDepth = 2 * kMaxWireDepth + 8;

[[noreturn]] void Malformed(const std::string& what)
{
    throw ERpcError("Malformed message: " + what);
}

// Callers cast the result to a narrower integer or an enum, so max has to be the largest value
// that target accepts; max itself passes.
std::uint64_t ReadUnsigned(WireReader& reader, std::uint64_t max, const std::string& where)
{
    const WireItem item = reader.Next();
    if (item.Type != WireItem::Kind::Unsigned || item.Unsigned > max)
        Malformed(where + " is not an unsigned integer up to " + std::to_string(max));
    return item.Unsigned;
}

std::string ReadText(WireReader& reader, const std::string& where)
{
    const WireItem item = reader.Next();
    if (item.Type != WireItem::Kind::Str)
        Malformed(where + " is not a string");
    return std::string(item.Bytes);
}

std::uint32_t ReadArray(WireReader& reader, const std::string& where)
{
    const WireItem item = reader.Next();
    if (item.Type != WireItem::Kind::Array)
        Malformed(where + " is not an array");
    return item.Count;
}

void PackText(WirePacker& packer, const std::string& text)
{
    packer.pack_str(static_cast<std::uint32_t>(text.size()));
    packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
}

// The layout is [type, id, "Invoke", [object, member, kind, args, refs]], and RpcInbound::Request
// reads it in exactly this order. A change here needs the same change there.
void WriteRequest(WireBuffer& buffer, std::uint32_t id, std::uint64_t object, const std::string& member,
                  DispatchKind kind, const std::vector<Variant>& args, WireObjectMapper& mapper)
{
    WirePacker packer(buffer);
    packer.pack_array(4);
    packer.pack_uint8(static_cast<std::uint8_t>(RpcMessageType::Request));
    packer.pack_uint32(id);
    PackText(packer, kInvokeMethod);
    packer.pack_array(5);
    packer.pack_uint64(object);
    PackText(packer, member);
    packer.pack_uint8(static_cast<std::uint8_t>(kind));
    packer.pack_array(static_cast<std::uint32_t>(args.size()));
    // Indexes of the by-reference arguments: for a plain value followed by two references this
    // becomes [1, 2]. Walking the arguments in order makes the list ascending, as the reader
    // demands.
    std::vector<std::uint32_t> refs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        PackVariant(buffer, args[i], mapper);
        if (args[i].IsByRef())
            refs.push_back(static_cast<std::uint32_t>(i));
    }
    packer.pack(refs);
    EndMessage(mapper.SentRepeats());
}

void WriteAnswer(WireBuffer& buffer, const RpcAnswer& answer, WireObjectMapper& mapper)
{
    WirePacker packer(buffer);
    packer.pack_array(4);
    packer.pack_uint8(static_cast<std::uint8_t>(RpcMessageType::Answer));
    packer.pack_uint32(answer.Id);
    // A failure fills the error slot and leaves the result nil. It carries no variants and returns
    // without ending a message in the repeats; RpcInbound::Answer does likewise on its error path,
    // so the two ends agree.
    if (answer.Failed) {
        packer.pack_array(2);
        PackText(packer, answer.ErrorClass);
        PackText(packer, answer.ErrorMessage);
        packer.pack_nil();
        return;
    }
    // Nil in the error slot marks success, and the result is then the pair of return value and
    // reference values.
    packer.pack_nil();
    packer.pack_array(2);
    PackVariant(buffer, answer.Result, mapper);
    packer.pack_array(static_cast<std::uint32_t>(answer.RefValues.size()));
    for (const Variant& value : answer.RefValues)
        PackVariant(buffer, value, mapper);
    EndMessage(mapper.SentRepeats());
}

// A notification has no id, hence three elements instead of four.
void WriteRelease(WireBuffer& buffer, const RpcRelease& release)
{
    WirePacker packer(buffer);
    packer.pack_array(3);
    packer.pack_uint8(static_cast<std::uint8_t>(RpcMessageType::Notification));
    PackText(packer, kReleaseMethod);
    packer.pack_array(2);
    packer.pack_uint64(release.Object);
    packer.pack_uint64(release.Count);
}

// A message written behind room for its frame header, then sealed.
template <typename Write>
std::string Framed(std::size_t maxFrameSize, Write write)
{
    // The header room goes in before the payload, so sealing only overwrites four bytes and the
    // payload never moves. The size limit can be tested only once the message is written.
    WireBuffer buffer;
    buffer.Bytes.assign(kFrameHeaderSize, '\0');
    write(buffer);
    SealFrame(buffer.Bytes, maxFrameSize);
    // Returning a member of a local does not move it implicitly; without std::move the whole
    // message would be copied.
    return std::move(buffer.Bytes);
}

template <typename Write>
std::string Bare(Write write)
{
    WireBuffer buffer;
    write(buffer);
    return std::move(buffer.Bytes);
}

} // namespace

std::string EncodeRequest(std::uint32_t id, std::uint64_t object, const std::string& member, DispatchKind kind,
                          const std::vector<Variant>& args, WireObjectMapper& mapper)
{
    return Bare([&](WireBuffer& b) { WriteRequest(b, id, object, member, kind, args, mapper); });
}

std::string EncodeAnswer(const RpcAnswer& answer, WireObjectMapper& mapper)
{
    return Bare([&](WireBuffer& b) { WriteAnswer(b, answer, mapper); });
}

std::string EncodeRelease(const RpcRelease& release)
{
    return Bare([&](WireBuffer& b) { WriteRelease(b, release); });
}

// Shares its writer with EncodeRequest, so the two forms cannot drift apart in layout.
std::string EncodeRequestFrame(std::uint32_t id, std::uint64_t object, const std::string& member, DispatchKind kind,
                               const std::vector<Variant>& args, WireObjectMapper& mapper, std::size_t maxFrameSize)
{
    return Framed(maxFrameSize, [&](WireBuffer& b) { WriteRequest(b, id, object, member, kind, args, mapper); });
}

std::string EncodeAnswerFrame(const RpcAnswer& answer, WireObjectMapper& mapper, std::size_t maxFrameSize)
{
    return Framed(maxFrameSize, [&](WireBuffer& b) { WriteAnswer(b, answer, mapper); });
}

std::string EncodeReleaseFrame(const RpcRelease& release, std::size_t maxFrameSize)
{
    return Framed(maxFrameSize, [&](WireBuffer& b) { WriteRelease(b, release); });
}

// m_begin is computed from the member m_bytes, not from the moved-from parameter, so m_bytes has
// to be declared before it. A begin past the end is clamped to the size.
RpcInbound::RpcInbound(std::string bytes, std::size_t budget, std::size_t begin)
    : m_bytes(std::move(bytes))
    , m_begin(std::min(begin, m_bytes.size()))
{
    {
        // One reader first walks the complete value under the depth and budget limits, and bytes
        // left over after it are refused. Decoding then starts again from the beginning with a
        // fresh reader.
        WireReader whole(Payload());
        CheckWireValue(whole, kMaxMessageDepth, budget);
        if (!whole.AtEnd())
            Malformed(std::to_string(whole.Remaining()) + " bytes after the message at offset "
                      + std::to_string(whole.Offset()));
    }
    WireReader reader(Payload());
    const WireItem message = reader.Next();
    if (message.Type != WireItem::Kind::Array)
        Malformed("message is not an array");
    // Three is the smaller of the two envelope sizes. The exact count can be tested only after the
    // type is known, which is itself the first element.
    if (message.Count < 3)
        Malformed("message has " + std::to_string(message.Count) + " elements");
    // The bound refuses any value above 2 before the cast to the enum.
    const std::uint64_t type = ReadUnsigned(reader, 2, "message type");
    m_type = static_cast<RpcMessageType>(type);
    const std::uint32_t expected = m_type == RpcMessageType::Notification ? 3 : 4;
    if (message.Count != expected)
        Malformed("message of type " + std::to_string(type) + " has " + std::to_string(message.Count)
                  + " elements, expected " + std::to_string(expected));
    if (m_type == RpcMessageType::Notification) {
        m_method = ReadText(reader, "notification method");
    } else {
        m_id = static_cast<std::uint32_t>(ReadUnsigned(reader, UINT32_MAX, "message id"));
        if (m_type == RpcMessageType::Request)
            m_method = ReadText(reader, "request method");
    }
    // Marks where the envelope ends: at the params of a request or notification, or at the error
    // slot of an answer.
    m_restAt = reader.Offset();
}

// The message stays unchanged, but the mapper does not: a successful decode ends a message in its
// received repeats, so decoding the same request twice would count as two messages.
RpcRequest RpcInbound::Request(WireObjectMapper& mapper) const
{
    if (m_type != RpcMessageType::Request || m_method != kInvokeMethod)
        Malformed("expected an \"" + std::string(kInvokeMethod) + "\" request, got method \"" + m_method + "\"");
    WireReader reader = Rest();
    Params(reader, 5);
    RpcRequest request;
    request.Id = m_id;
    request.Object = ReadUnsigned(reader, UINT64_MAX, "object id");
    request.Member = ReadText(reader, "member name");
    // PropertyPut is the highest kind accepted, so a larger number raises instead of becoming an
    // enum value without a name.
    request.Kind = static_cast<DispatchKind>(
        ReadUnsigned(reader, static_cast<std::uint64_t>(DispatchKind::PropertyPut), "call kind"));
    const std::uint32_t args = ReadArray(reader, "args");
    request.Args.reserve(args);
    for (std::uint32_t i = 0; i < args; ++i)
        request.Args.push_back(ReadVariant(reader, mapper, "args[" + std::to_string(i) + "]"));
    const std::uint32_t refs = ReadArray(reader, "refs");
    for (std::uint32_t i = 0; i < refs; ++i) {
        const std::string where = "refs[" + std::to_string(i) + "]";
        const auto index = static_cast<std::uint32_t>(ReadUnsigned(reader, UINT32_MAX, where));
        // With three arguments, refs [0, 2] passes; [2, 0] and [1, 1] fail on order, and [3] fails
        // on range. Strict ascent also rules out duplicates.
        if (index >= args || (!request.Refs.empty() && index <= request.Refs.back()))
            Malformed(where + " = " + std::to_string(index) + " is not an ascending argument index");
        request.Refs.push_back(index);
    }
    // Reached only when every part was well formed; a malformed request raises earlier and leaves
    // the message unended.
    EndMessage(mapper.ReceivedRepeats());
    return request;
}

RpcAnswer RpcInbound::Answer(WireObjectMapper& mapper) const
{
    if (m_type != RpcMessageType::Answer)
        Malformed("expected an answer");
    RpcAnswer answer;
    answer.Id = m_id;
    WireReader reader = Rest();
    // The copy looks ahead into the error slot. If that holds an error, the original reader still
    // stands in front of it and can read it as an array; if it is nil, taking over the copy's
    // position steps past it to the result.
    WireReader peek = reader;
    if (peek.Next().Type != WireItem::Kind::Nil) {
        const std::uint32_t parts = ReadArray(reader, "error");
        if (parts != 2)
            Malformed("error has " + std::to_string(parts) + " elements, expected 2");
        answer.Failed = true;
        answer.ErrorClass = ReadText(reader, "error class");
        answer.ErrorMessage = ReadText(reader, "error message");
        return answer;
    }
    reader = peek;
    const std::uint32_t result = ReadArray(reader, "result");
    if (result != 2)
        Malformed("result has " + std::to_string(result) + " elements, expected 2");
    answer.Result = ReadVariant(reader, mapper, "result");
    const std::uint32_t refs = ReadArray(reader, "refValues");
    answer.RefValues.reserve(refs);
    for (std::uint32_t i = 0; i < refs; ++i)
        answer.RefValues.push_back(ReadVariant(reader, mapper, "refValues[" + std::to_string(i) + "]"));
    EndMessage(mapper.ReceivedRepeats());
    return answer;
}

// Takes no mapper, as a release carries two plain numbers and no variants.
RpcRelease RpcInbound::Release() const
{
    if (m_type != RpcMessageType::Notification || m_method != kReleaseMethod)
        Malformed("expected a \"" + std::string(kReleaseMethod) + "\" notification, got \"" + m_method + "\"");
    WireReader reader = Rest();
    Params(reader, 2);
    const std::uint64_t object = ReadUnsigned(reader, UINT64_MAX, "object id");
    return RpcRelease{object, ReadUnsigned(reader, UINT64_MAX, "release count")};
}

// Demands the exact count before any element is read, so the callers can read their fixed fields
// one after another without counting.
void RpcInbound::Params(WireReader& reader, std::uint32_t expectedSize) const
{
    const std::uint32_t params = ReadArray(reader, "params");
    if (params != expectedSize)
        Malformed("params have " + std::to_string(params) + " elements, expected " + std::to_string(expectedSize));
}

} // namespace plat
