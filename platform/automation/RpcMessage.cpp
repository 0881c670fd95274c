#include "platform/automation/RpcMessage.h"

#include "platform/automation/RpcSettings.h"

namespace plat {

namespace {

const char* const kInvokeMethod = "Invoke";
const char* const kReleaseMethod = "Release";
// The envelope adds a few levels; an array map adds one level per variant level.
constexpr std::size_t kMaxMessageDepth = 2 * kMaxWireDepth + 8;

[[noreturn]] void Malformed(const std::string& what)
{
    throw ERpcError("Malformed message: " + what);
}

// Checks a payload before msgpack builds objects from it: a well-formed
// message never announces more elements than it has bytes, so the
// library's allocations stay proportional to the bytes received.
class LimitVisitor : public msgpack::null_visitor {
public:
    explicit LimitVisitor(std::size_t budget)
        : m_budget(budget)
    {
    }

    bool start_array(std::uint32_t count) { return Open(count, "array"); }
    bool end_array() { return Close(); }
    bool start_map(std::uint32_t count) { return Open(2 * static_cast<std::uint64_t>(count), "map"); }
    bool end_map() { return Close(); }
    void parse_error(std::size_t, std::size_t errorOffset)
    {
        m_problem = "invalid msgpack byte at offset " + std::to_string(errorOffset);
    }
    void insufficient_bytes(std::size_t, std::size_t errorOffset)
    {
        m_problem = "message cut short at offset " + std::to_string(errorOffset);
    }

    const std::string& Problem() const { return m_problem; }

private:
    bool Open(std::uint64_t count, const char* kind)
    {
        m_elements += count;
        if (m_elements > m_budget) {
            m_problem = std::string(kind) + " of " + std::to_string(count) + " elements exceeds the message size";
            return false;
        }
        if (++m_depth > kMaxMessageDepth) {
            m_problem = "nested deeper than " + std::to_string(kMaxMessageDepth) + " levels";
            return false;
        }
        return true;
    }

    bool Close()
    {
        --m_depth;
        return true;
    }

    std::size_t m_budget;
    std::uint64_t m_elements = 0;
    std::size_t m_depth = 0;
    std::string m_problem;
};

msgpack::object_handle ParseChecked(std::string_view payload)
{
    LimitVisitor limits(payload.size());
    std::size_t offset = 0;
    const bool parsed = msgpack::parse(payload.data(), payload.size(), offset, limits);
    if (!parsed)
        Malformed(limits.Problem().empty() ? "unreadable msgpack" : limits.Problem());
    if (offset != payload.size())
        Malformed(std::to_string(payload.size() - offset) + " bytes after the message at offset "
                  + std::to_string(offset));
    return msgpack::unpack(payload.data(), payload.size());
}

std::uint64_t ReadUnsigned(const msgpack::object& object, std::uint64_t max, const std::string& where)
{
    if (object.type != msgpack::type::POSITIVE_INTEGER || object.via.u64 > max)
        Malformed(where + " is not an unsigned integer up to " + std::to_string(max));
    return object.via.u64;
}

std::string ReadText(const msgpack::object& object, const std::string& where)
{
    if (object.type != msgpack::type::STR)
        Malformed(where + " is not a string");
    return std::string(object.via.str.ptr, object.via.str.size);
}

const msgpack::object_array& ReadArray(const msgpack::object& object, const std::string& where)
{
    if (object.type != msgpack::type::ARRAY)
        Malformed(where + " is not an array");
    return object.via.array;
}

void PackText(WirePacker& packer, const std::string& text)
{
    packer.pack_str(static_cast<std::uint32_t>(text.size()));
    packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
}

std::string Payload(const msgpack::sbuffer& buffer)
{
    return std::string(buffer.data(), buffer.size());
}

} // namespace

std::string EncodeRequest(std::uint32_t id, std::uint64_t object, const std::string& member, DispatchKind kind,
                          const std::vector<Variant>& args, WireObjectMapper& mapper)
{
    msgpack::sbuffer buffer;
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
    std::vector<std::uint32_t> refs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        PackVariant(buffer, args[i], mapper);
        if (args[i].IsByRef())
            refs.push_back(static_cast<std::uint32_t>(i));
    }
    packer.pack(refs);
    return Payload(buffer);
}

std::string EncodeAnswer(const RpcAnswer& answer, WireObjectMapper& mapper)
{
    msgpack::sbuffer buffer;
    WirePacker packer(buffer);
    packer.pack_array(4);
    packer.pack_uint8(static_cast<std::uint8_t>(RpcMessageType::Answer));
    packer.pack_uint32(answer.Id);
    if (answer.Failed) {
        packer.pack_array(2);
        PackText(packer, answer.ErrorClass);
        PackText(packer, answer.ErrorMessage);
        packer.pack_nil();
        return Payload(buffer);
    }
    packer.pack_nil();
    packer.pack_array(2);
    PackVariant(buffer, answer.Result, mapper);
    packer.pack_array(static_cast<std::uint32_t>(answer.RefValues.size()));
    for (const Variant& value : answer.RefValues)
        PackVariant(buffer, value, mapper);
    return Payload(buffer);
}

std::string EncodeRelease(const RpcRelease& release)
{
    msgpack::sbuffer buffer;
    WirePacker packer(buffer);
    packer.pack_array(3);
    packer.pack_uint8(static_cast<std::uint8_t>(RpcMessageType::Notification));
    PackText(packer, kReleaseMethod);
    packer.pack_array(2);
    packer.pack_uint64(release.Object);
    packer.pack_uint64(release.Count);
    return Payload(buffer);
}

RpcInbound::RpcInbound(std::string_view payload)
    : m_handle(ParseChecked(payload))
{
    const msgpack::object_array& message = ReadArray(m_handle.get(), "message");
    if (message.size < 3)
        Malformed("message has " + std::to_string(message.size) + " elements");
    const std::uint64_t type = ReadUnsigned(message.ptr[0], 2, "message type");
    m_type = static_cast<RpcMessageType>(type);
    const std::uint32_t expected = m_type == RpcMessageType::Notification ? 3 : 4;
    if (message.size != expected)
        Malformed("message of type " + std::to_string(type) + " has " + std::to_string(message.size)
                  + " elements, expected " + std::to_string(expected));
    if (m_type == RpcMessageType::Notification) {
        m_method = ReadText(message.ptr[1], "notification method");
        return;
    }
    m_id = static_cast<std::uint32_t>(ReadUnsigned(message.ptr[1], UINT32_MAX, "message id"));
    if (m_type == RpcMessageType::Request)
        m_method = ReadText(message.ptr[2], "request method");
}

RpcRequest RpcInbound::Request(WireObjectMapper& mapper) const
{
    if (m_type != RpcMessageType::Request || m_method != kInvokeMethod)
        Malformed("expected an \"" + std::string(kInvokeMethod) + "\" request, got method \"" + m_method + "\"");
    const msgpack::object_array& params = Params(5);
    RpcRequest request;
    request.Id = m_id;
    request.Object = ReadUnsigned(params.ptr[0], UINT64_MAX, "object id");
    request.Member = ReadText(params.ptr[1], "member name");
    request.Kind = static_cast<DispatchKind>(
        ReadUnsigned(params.ptr[2], static_cast<std::uint64_t>(DispatchKind::PropertyPut), "call kind"));
    const msgpack::object_array& args = ReadArray(params.ptr[3], "args");
    for (std::uint32_t i = 0; i < args.size; ++i)
        request.Args.push_back(UnpackVariant(args.ptr[i], mapper, "args[" + std::to_string(i) + "]"));
    const msgpack::object_array& refs = ReadArray(params.ptr[4], "refs");
    for (std::uint32_t i = 0; i < refs.size; ++i) {
        const std::string where = "refs[" + std::to_string(i) + "]";
        const auto index = static_cast<std::uint32_t>(ReadUnsigned(refs.ptr[i], UINT32_MAX, where));
        if (index >= args.size || (!request.Refs.empty() && index <= request.Refs.back()))
            Malformed(where + " = " + std::to_string(index) + " is not an ascending argument index");
        request.Refs.push_back(index);
    }
    return request;
}

RpcAnswer RpcInbound::Answer(WireObjectMapper& mapper) const
{
    if (m_type != RpcMessageType::Answer)
        Malformed("expected an answer");
    RpcAnswer answer;
    answer.Id = m_id;
    const msgpack::object& error = Element(2);
    if (error.type != msgpack::type::NIL) {
        const msgpack::object_array& parts = ReadArray(error, "error");
        if (parts.size != 2)
            Malformed("error has " + std::to_string(parts.size) + " elements, expected 2");
        answer.Failed = true;
        answer.ErrorClass = ReadText(parts.ptr[0], "error class");
        answer.ErrorMessage = ReadText(parts.ptr[1], "error message");
        return answer;
    }
    const msgpack::object_array& result = ReadArray(Element(3), "result");
    if (result.size != 2)
        Malformed("result has " + std::to_string(result.size) + " elements, expected 2");
    answer.Result = UnpackVariant(result.ptr[0], mapper, "result");
    const msgpack::object_array& refs = ReadArray(result.ptr[1], "refValues");
    for (std::uint32_t i = 0; i < refs.size; ++i)
        answer.RefValues.push_back(UnpackVariant(refs.ptr[i], mapper, "refValues[" + std::to_string(i) + "]"));
    return answer;
}

RpcRelease RpcInbound::Release() const
{
    if (m_type != RpcMessageType::Notification || m_method != kReleaseMethod)
        Malformed("expected a \"" + std::string(kReleaseMethod) + "\" notification, got \"" + m_method + "\"");
    const msgpack::object_array& params = Params(2);
    return RpcRelease{ReadUnsigned(params.ptr[0], UINT64_MAX, "object id"),
                      ReadUnsigned(params.ptr[1], UINT64_MAX, "release count")};
}

const msgpack::object& RpcInbound::Element(std::uint32_t index) const
{
    return m_handle.get().via.array.ptr[index];
}

const msgpack::object_array& RpcInbound::Params(std::uint32_t expectedSize) const
{
    const msgpack::object_array& params = ReadArray(Element(m_type == RpcMessageType::Notification ? 2 : 3), "params");
    if (params.size != expectedSize)
        Malformed("params have " + std::to_string(params.size) + " elements, expected " + std::to_string(expectedSize));
    return params;
}

} // namespace plat
