/*
 * Puts a length header in front of outgoing payloads and cuts a received byte stream back into
 * payloads. Feed appends bytes, and Next hands out one payload per call until it returns false.
 * Both go through CheckHeader, so a bad length raises as soon as its header is complete. From then
 * on Feed, Next and Finish raise the stored message again.
 */
#include "platform/automation/RpcFrame.h"

#include <cstdint>

namespace plat {

std::string EncodeFrame(std::string_view payload, std::size_t maxFrameSize)
{
    std::string frame;
    frame.reserve(kFrameHeaderSize + payload.size());
    frame.assign(kFrameHeaderSize, '\0');
    frame.append(payload);
    SealFrame(frame, maxFrameSize);
    return frame;
}

// The string must already contain the header room, or the subtraction wraps around.
void SealFrame(std::string& frame, std::size_t maxFrameSize)
{
    const std::size_t payload = frame.size() - kFrameHeaderSize;
    if (payload == 0)
        throw ERpcError("Cannot send an empty frame");
    if (payload > maxFrameSize || payload > UINT32_MAX)
        throw ERpcError("Message of " + std::to_string(payload) + " bytes exceeds the frame limit of "
                        + std::to_string(maxFrameSize) + " bytes");
    const auto size = static_cast<std::uint32_t>(payload);
    // Most significant byte first: a payload of 258 bytes gets the header 00 00 01 02.
    for (std::size_t i = 0; i < kFrameHeaderSize; ++i)
        frame[i] = static_cast<char>((size >> (8 * (kFrameHeaderSize - 1 - i))) & 0xFF);
}

RpcFrameDecoder::RpcFrameDecoder(std::size_t maxFrameSize)
    : m_maxFrameSize(maxFrameSize)
{
}

void RpcFrameDecoder::Feed(const char* data, std::size_t size)
{
    if (m_broken)
        throw ERpcError(m_error);
    // Handed-out bytes are dropped before the buffer grows, not after.
    if (m_start != 0 && m_start >= m_buffer.size() / 2) {
        // With 100 bytes held, 40 handed out stay in place, while 50 are erased; this saves moving
        // the rest on every Feed.
        m_buffer.erase(0, m_start);
        m_start = 0;
    }
    m_buffer.append(data, size);
    CheckHeader();
}

bool RpcFrameDecoder::Next(std::string& payload)
{
    if (m_broken)
        throw ERpcError(m_error);
    CheckHeader();
    // Zero can only mean an incomplete header here, since CheckHeader refuses empty frames.
    if (m_frameSize == 0 || Buffered() < kFrameHeaderSize + m_frameSize)
        return false;
    payload.assign(m_buffer, m_start + kFrameHeaderSize, m_frameSize);
    m_start += kFrameHeaderSize + m_frameSize;
    m_streamOffset += kFrameHeaderSize + m_frameSize;
    m_frameSize = 0;
    if (m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    }
    CheckHeader();
    return true;
}

void RpcFrameDecoder::Finish() const
{
    if (m_broken)
        throw ERpcError(m_error);
    if (HasPartialFrame())
        throw ERpcError("Truncated frame at stream offset " + std::to_string(m_streamOffset) + ": "
                        + std::to_string(Buffered()) + " bytes of "
                        + (m_frameSize ? std::to_string(kFrameHeaderSize + m_frameSize) : std::string("a header")));
}

void RpcFrameDecoder::CheckHeader()
{
    if (m_frameSize != 0 || Buffered() < kFrameHeaderSize)
        return;
    std::uint32_t size = 0;
    // The unsigned cast keeps bytes above 0x7F from sign-extending over the higher bits.
    for (std::size_t i = 0; i < kFrameHeaderSize; ++i)
        size = (size << 8) | static_cast<unsigned char>(m_buffer[m_start + i]);
    if (size == 0)
        Break("Empty frame at stream offset " + std::to_string(m_streamOffset));
    if (size > m_maxFrameSize)
        Break("Frame of " + std::to_string(size) + " bytes at stream offset " + std::to_string(m_streamOffset)
              + " exceeds the limit of " + std::to_string(m_maxFrameSize) + " bytes");
    m_frameSize = size;
}

void RpcFrameDecoder::Break(const std::string& message)
{
    m_broken = true;
    m_error = message;
    m_buffer.clear();
    m_start = 0;
    throw ERpcError(message);
}

} // namespace plat
