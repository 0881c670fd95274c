// Any bytes as a received stream: the frame decoder and the message reader
// must answer with ERpcError or EOleError only, never crash or allocate
// beyond the frame limit; what they accept must encode back to itself.
#include "platform/automation/RpcFrame.h"
#include "platform/automation/RpcMessage.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr std::size_t kFuzzFrameLimit = 64 * 1024;

class Dummy : public plat::IDispatch {
public:
    plat::Variant Invoke(const std::string&, plat::DispatchKind, std::vector<plat::Variant>&) override { return {}; }
};

// Knows a few ids, refuses the rest as a server's table would.
class FuzzMapper : public plat::WireObjectMapper {
public:
    std::uint64_t ObjectToId(const plat::DispatchRef& object) override
    {
        for (const auto& [id, known] : m_objects)
            if (known == object)
                return id;
        std::abort();
    }
    plat::DispatchRef IdToObject(std::uint64_t id) override
    {
        if (id > 8)
            throw plat::EOleError("Unknown object id " + std::to_string(id));
        plat::DispatchRef& object = m_objects[id];
        if (!object)
            object = std::make_shared<Dummy>();
        return object;
    }

    // As a connection's: lists that come again are kept both ways.
    plat::WireRepeats* SentRepeats() override { return &m_sent; }
    plat::WireRepeats* ReceivedRepeats() override { return &m_received; }

private:
    std::map<std::uint64_t, plat::DispatchRef> m_objects;
    plat::WireRepeats m_sent;
    plat::WireRepeats m_received;
};

std::string Reencode(const plat::RpcInbound& message, FuzzMapper& mapper)
{
    switch (message.Type()) {
    case plat::RpcMessageType::Request: {
        const plat::RpcRequest request = message.Request(mapper);
        std::vector<plat::Variant> holders = request.Args;
        std::vector<plat::Variant> args = holders;
        for (std::uint32_t index : request.Refs)
            args[index] = plat::Variant::Ref(holders[index]);
        return plat::EncodeRequest(request.Id, request.Object, request.Member, request.Kind, args, mapper);
    }
    case plat::RpcMessageType::Answer:
        return plat::EncodeAnswer(message.Answer(mapper), mapper);
    case plat::RpcMessageType::Notification:
        return plat::EncodeRelease(message.Release());
    }
    std::abort();
}

// The mapper lives for the whole stream, as a connection's does.
void Check(const std::string& payload, FuzzMapper& mapper)
{
    std::string first;
    try {
        first = Reencode(plat::RpcInbound(payload), mapper);
    } catch (const plat::EOleError&) {
        return;
    }
    // A message once read is written in canonical form; that form reads back
    // unchanged, also once its lists are kept.
    for (int again = 0; again < 3; ++again)
        if (Reencode(plat::RpcInbound(first), mapper) != first)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the piece size, so frames split anywhere.
    const std::size_t piece = 1 + data[0] % 64;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    plat::RpcFrameDecoder decoder(kFuzzFrameLimit);
    FuzzMapper mapper;
    std::string payload;
    try {
        for (std::size_t at = 0; at < length; at += piece) {
            decoder.Feed(bytes + at, std::min(piece, length - at));
            while (decoder.Next(payload)) {
                if (payload.size() > kFuzzFrameLimit)
                    std::abort();
                Check(payload, mapper);
            }
        }
        decoder.Finish();
    } catch (const plat::ERpcError&) {
    }
    return 0;
}
