/*
 * Tests the framing that cuts a byte stream into messages, a four-byte length followed by the
 * payload. Streams are built with EncodeFrame or a hand-made header, fed to a decoder in chosen
 * pieces, and compared with the payloads or errors expected. Finish is called after the last byte
 * to tell a clean end from a cut one.
 */
#include "platform/automation/RpcFrame.h"

#include <gtest/gtest.h>

#include <vector>

using namespace plat;

namespace {

std::vector<std::string> FeedInPieces(RpcFrameDecoder& decoder, const std::string& stream, std::size_t piece)
{
    std::vector<std::string> frames;
    std::string payload;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        decoder.Feed(stream.data() + at, std::min(piece, stream.size() - at));
        // One piece may complete several frames, so the decoder is drained before the next Feed.
        while (decoder.Next(payload))
            frames.push_back(payload);
    }
    return frames;
}

std::string Header(std::uint32_t size)
{
    // High byte first: 1025 gives the bytes 0, 0, 4, 1. The braced list keeps zero bytes that a C
    // string would end at.
    return {static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
            static_cast<char>(size)};
}

} // namespace

TEST(RpcFrameDecoder, CutsFramesWhateverThePieceSize)
{
    const std::vector<std::string> payloads = {"a", std::string(70'000, 'x'), "third\0frame", std::string(300, '\xff')};
    std::string stream;
    for (const std::string& p : payloads)
        stream += EncodeFrame(p);
    // Pieces of 1 and 3 split the length itself, 4 delivers the first header without its payload,
    // and the last size brings the whole stream at once.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{4096}, stream.size()}) {
        RpcFrameDecoder decoder;
        EXPECT_EQ(FeedInPieces(decoder, stream, piece), payloads) << "piece " << piece;
        EXPECT_FALSE(decoder.HasPartialFrame());
        EXPECT_NO_THROW(decoder.Finish());
    }
}

TEST(RpcFrameDecoder, TruncatedStreamIsReportedAtTheEnd)
{
    // The first stream stops inside the header, the second after 5 of the 10 bytes announced.
    for (const std::string& cut : {Header(10).substr(0, 2), Header(10) + "12345"}) {
        RpcFrameDecoder decoder;
        std::string payload;
        decoder.Feed(cut.data(), cut.size());
        EXPECT_FALSE(decoder.Next(payload));
        EXPECT_TRUE(decoder.HasPartialFrame());
        EXPECT_THROW(decoder.Finish(), ERpcError);
    }
}

TEST(RpcFrameDecoder, OversizeAndEmptyFramesBreakTheStream)
{
    struct Case {
        std::string stream;
        const char* fragment;
    };
    // The last offset counts the good frame ahead of the bad header: 4 header bytes and 1 of
    // payload make 5.
    const Case cases[] = {
        {Header(1025), "exceeds the limit of 1024 bytes"},
        {Header(0xFFFFFFFF), "4294967295 bytes at stream offset 0"},
        {Header(0), "Empty frame at stream offset 0"},
        {Header(1) + "z" + Header(2000), "at stream offset 5"},
    };
    for (const Case& c : cases) {
        RpcFrameDecoder decoder(1024);
        try {
            FeedInPieces(decoder, c.stream, c.stream.size());
            ADD_FAILURE() << c.fragment;
        } catch (const ERpcError& e) {
            EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << e.Message();
        }
        // Broken for good: nothing after the bad header is trusted.
        const std::string more = EncodeFrame("ok");
        EXPECT_THROW(decoder.Feed(more.data(), more.size()), ERpcError);
    }
}

TEST(RpcFrameDecoder, EncoderRefusesWhatTheDecoderWouldRefuse)
{
    EXPECT_THROW(EncodeFrame(""), ERpcError);
    EXPECT_THROW(EncodeFrame(std::string(1025, 'a'), 1024), ERpcError);
    // The limit covers the payload alone: 1024 bytes pass, and the 4-byte header brings the frame
    // to 1028.
    EXPECT_EQ(EncodeFrame(std::string(1024, 'a'), 1024).size(), 1028u);
}
