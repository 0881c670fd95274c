#pragma once

#include "platform/automation/WireVariant.h"
#include "platform/core/Dispatch.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// msgpack-RPC messages of dispatch calls (docs/automation.md):
//   request  [0, id, "Invoke", [object, member, kind, args, refs]]
//   answer   [1, id, error, result]   error nil | [class, message]; result [value, refValues]
//   release  [2, "Release", [object, count]]
enum class RpcMessageType : std::uint8_t {
    Request = 0,
    Answer = 1,
    Notification = 2,
};

// The object every connection starts with; 0 is the null reference.
constexpr std::uint64_t kRootObjectId = 1;

struct RpcRequest {
    std::uint32_t Id = 0;
    std::uint64_t Object = 0;
    std::string Member;
    DispatchKind Kind = DispatchKind::Method;
    std::vector<Variant> Args; // values; the ones listed in Refs are by reference
    std::vector<std::uint32_t> Refs; // ascending argument indices
};

struct RpcAnswer {
    std::uint32_t Id = 0;
    bool Failed = false;
    std::string ErrorClass;
    std::string ErrorMessage;
    Variant Result;
    std::vector<Variant> RefValues; // the by-reference arguments after the call, in the order of Refs
};

// The client no longer holds `Count` of the references it received to an object.
struct RpcRelease {
    std::uint64_t Object = 0;
    std::uint64_t Count = 0;
};

// By-reference arguments (Variant::Ref) are sent as their values and listed in refs.
std::string EncodeRequest(std::uint32_t id, std::uint64_t object, const std::string& member, DispatchKind kind,
                          const std::vector<Variant>& args, WireObjectMapper& mapper);
std::string EncodeAnswer(const RpcAnswer& answer, WireObjectMapper& mapper);
std::string EncodeRelease(const RpcRelease& release);
// The same messages as whole frames, written in one buffer (RpcFrame.h).
std::string EncodeRequestFrame(std::uint32_t id, std::uint64_t object, const std::string& member, DispatchKind kind,
                               const std::vector<Variant>& args, WireObjectMapper& mapper, std::size_t maxFrameSize);
std::string EncodeAnswerFrame(const RpcAnswer& answer, WireObjectMapper& mapper, std::size_t maxFrameSize);
std::string EncodeReleaseFrame(const RpcRelease& release, std::size_t maxFrameSize);

// One received message, read in place from its bytes. Malformed input raises
// ERpcError naming the element. The whole message is walked first: one whose
// variants would take more than `budget` bytes is refused before any is built.
// The message starts at `begin` of `bytes` (a received frame keeps its header).
class RpcInbound {
public:
    explicit RpcInbound(std::string bytes, std::size_t budget = SIZE_MAX, std::size_t begin = 0);

    RpcMessageType Type() const { return m_type; }
    // 0 for a notification, or when a malformed message had no readable id.
    std::uint32_t Id() const { return m_id; }
    const std::string& Method() const { return m_method; }

    RpcRequest Request(WireObjectMapper& mapper) const;
    RpcAnswer Answer(WireObjectMapper& mapper) const;
    RpcRelease Release() const;

private:
    // A reader at the element after the method (request, notification) or the id (answer).
    WireReader Rest() const { return WireReader(Payload(), m_restAt); }
    std::string_view Payload() const { return std::string_view(m_bytes).substr(m_begin); }
    void Params(WireReader& reader, std::uint32_t expectedSize) const;

    std::string m_bytes;
    std::size_t m_begin;
    std::size_t m_restAt = 0;
    RpcMessageType m_type = RpcMessageType::Request;
    std::uint32_t m_id = 0;
    std::string m_method;
};

} // namespace plat
