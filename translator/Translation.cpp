#include "translator/Translation.h"

#include "translator/ChineseConverter.h"
#include "translator/CodePageTable.h"

#include <algorithm>
#include <cstddef>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace razarodezo {

namespace {

constexpr std::size_t kPieceSize = 16 * 1024;
constexpr std::size_t kLongestPiece = 256 * 1024;
// OpenCC's phrase search is the whole cost of a long text; its converters
// are read-only once built, so the pieces of one call share a few cores.
constexpr unsigned kMostWorkers = 4;

bool EndsPhrase(unsigned char byte)
{
    return byte == ' ' || byte == '\t' || (byte >= '!' && byte <= '/') || (byte >= ':' && byte <= '@') ||
           (byte >= '[' && byte <= '`') || (byte >= '{' && byte <= '~');
}

// Where the piece that starts at `start` ends: after the first line break
// once the piece is long enough, else after the last blank or punctuation
// before the longest piece, else at the last character boundary before it.
// The walk follows the source code page's pairs, so a trail byte in the
// ASCII range is never taken for a break.
std::size_t PieceEnd(std::string_view text, std::size_t start, const CodePageTable& source)
{
    const std::size_t n = text.size();
    if (n - start <= kPieceSize)
        return n;
    std::size_t lastPhraseEnd = 0;
    std::size_t i = start;
    while (i < n && i - start < kLongestPiece) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x81 && i + 1 < n && source.IsTrail(static_cast<unsigned char>(text[i + 1]))) {
            i += 2;
            continue;
        }
        ++i;
        if (b == '\n' && i - start >= kPieceSize)
            return i;
        if (EndsPhrase(b))
            lastPhraseEnd = i;
    }
    if (i == n)
        return n;
    return lastPhraseEnd > start ? lastPhraseEnd : i;
}

std::string ConvertPiece(std::string_view piece, const CodePageTable& source, const CodePageTable& target,
                         const ChineseConverter& converter)
{
    const std::string unicode = source.Decode(piece);
    return target.Encode(converter.Convert(unicode), unicode);
}

unsigned Workers()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
}

// A batch of pieces at a time, one per worker, handed on in their order: at
// most a batch of converted text is held at once. A text of one piece (every
// form text) is converted on the caller's thread alone.
void Convert(std::string_view text, const CodePageTable& source, const CodePageTable& target,
             const ChineseConverter& converter, const PieceSink& sink)
{
    const unsigned workers = Workers();
    std::vector<std::string_view> batch;
    std::vector<std::future<std::string>> converted;
    for (std::size_t start = 0; start < text.size();) {
        batch.clear();
        while (batch.size() < workers && start < text.size()) {
            const std::size_t end = PieceEnd(text, start, source);
            batch.push_back(text.substr(start, end - start));
            start = end;
        }
        converted.clear();
        for (std::size_t k = 1; k < batch.size(); ++k)
            // Where no thread can be had, the piece waits for the caller's.
            converted.push_back(std::async(std::launch::async | std::launch::deferred, ConvertPiece, batch[k],
                                           std::cref(source), std::cref(target), std::cref(converter)));
        sink(ConvertPiece(batch.front(), source, target, converter));
        for (std::future<std::string>& piece : converted)
            sink(piece.get());
    }
}

} // namespace

void GBToBig5(std::string_view gb, const PieceSink& sink)
{
    Convert(gb, CodePageTable::GB(), CodePageTable::Big5(), ChineseConverter::SimplifiedToTraditional(), sink);
}

void Big5ToGB(std::string_view big5, const PieceSink& sink)
{
    Convert(big5, CodePageTable::Big5(), CodePageTable::GB(), ChineseConverter::TraditionalToSimplified(), sink);
}

} // namespace razarodezo
