#pragma once

#include "platform/automation/RpcSettings.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// A frame is a four-byte big-endian length followed by that many bytes of
// one message. Empty frames and frames above the limit break the stream.
constexpr std::size_t kFrameHeaderSize = 4;

// Raises ERpcError when the payload is empty or above maxFrameSize.
std::string EncodeFrame(std::string_view payload, std::size_t maxFrameSize = kDefaultMaxFrameSize);
// A frame written in place: `frame` holds kFrameHeaderSize bytes of any
// value, then the payload; fills in the header, or raises as EncodeFrame.
void SealFrame(std::string& frame, std::size_t maxFrameSize = kDefaultMaxFrameSize);

// Cuts a byte stream into frame payloads as the bytes arrive, in pieces of
// any size. Memory held stays within one frame (the limit) plus what one
// Feed brought; an announced length is never allocated in advance.
class RpcFrameDecoder {
public:
    explicit RpcFrameDecoder(std::size_t maxFrameSize = kDefaultMaxFrameSize);

    // Raises ERpcError once the stream announces an empty or oversize frame;
    // the decoder then stays broken.
    void Feed(const char* data, std::size_t size);
    // The next complete payload, if one has arrived.
    bool Next(std::string& payload);
    // At the end of the stream: raises ERpcError when a frame was cut short.
    void Finish() const;
    bool HasPartialFrame() const { return Buffered() != 0; }

private:
    std::size_t Buffered() const { return m_buffer.size() - m_start; }
    void CheckHeader();
    [[noreturn]] void Break(const std::string& message);

    std::size_t m_maxFrameSize;
    std::string m_buffer;
    std::size_t m_start = 0; // first byte not yet handed out
    std::size_t m_streamOffset = 0; // of m_buffer[m_start], for messages
    std::size_t m_frameSize = 0; // announced length of the frame at m_start, 0 while unknown
    bool m_broken = false;
    std::string m_error;
};

} // namespace plat
