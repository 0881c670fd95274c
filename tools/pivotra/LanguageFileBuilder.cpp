/*
 * Builds the text of a mapping table between Big5 and GB by sending the characters of both
 * numberings through the translator library. BuildLanguageFile lists the codes with Big5CodeAt and
 * GBCodeAt, Targets converts a whole list in one call, and AppendEntry writes one line per
 * position. The index in the vectors is the table number throughout, so codes, targets and output
 * lines must keep the same order. A position without a usable counterpart keeps its line, with the
 * target 0000.
 */
#include "tools/pivotra/LanguageFileBuilder.h"

#include "language/TranslatorU.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"

#include <cstdio>
#include <vector>

namespace pivotra {

namespace {

constexpr unsigned Unmapped = 0x0000;

// A block of rows of equal length. First is the number of its first position; TrailCount counts
// trail bytes without gaps, so 191 from 0x40 includes 0x7F.
struct Area {
    int First;
    unsigned FirstLead;
    unsigned FirstTrail;
    int TrailCount;
};

// In the order of their index ranges; rows AA..AF of the first area are the
// reserved positions 846..1409.
constexpr Area GBAreas[] = {
    {0, 0xA1, 0xA1, 94},
    {1410, 0xB0, 0xA1, 94},
    {8178, 0x81, 0x40, 191},
    {14290, 0xAA, 0x40, 97},
    {22535, 0xA8, 0x40, 97},
};

std::string Pair(unsigned code)
{
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

bool IsCharacter(unsigned code, int codePage)
{
    // Whatever does not decode to exactly one UTF-16 unit outside ASCII counts as no character.
    const std::u16string unicode = plat::ToUtf16(Pair(code), codePage);
    return unicode.size() == 1 && unicode[0] >= 0x80;
}

bool IsTargetPair(const std::string& bytes, int codePage)
{
    return bytes.size() == 2 && IsCharacter(static_cast<unsigned char>(bytes[0]) << 8 |
                                                static_cast<unsigned char>(bytes[1]),
                                            codePage);
}

// Each character of the source code page converted on its own: one call of
// the library for all of them, one per line, so that no phrase spans two.
using Conversion = std::string (qvx::TTranslator::*)(std::string_view) const;

std::vector<unsigned> Targets(const std::vector<unsigned>& codes, int sourceCodePage, int targetCodePage,
                              Conversion convert, const qvx::TTranslator& translator)
{
    std::vector<unsigned> targets(codes.size(), Unmapped);
    std::string batch;
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (IsCharacter(codes[i], sourceCodePage)) {
            // Trail bytes in these tables start at 0x40, so a line feed cannot be half of a
            // character.
            batch += Pair(codes[i]) + '\n';
            positions.push_back(i);
        }
    }
    const std::string converted = (translator.*convert)(batch);
    std::size_t start = 0;
    // Codes that are no characters were not sent, so the n-th line of the answer belongs to
    // positions[n]; a missing line would leave later positions without an answer.
    for (std::size_t position : positions) {
        const std::size_t end = converted.find('\n', start);
        if (end == std::string::npos)
            throw plat::Exception("the translator library lost the line structure of the character list");
        const std::string target = converted.substr(start, end - start);
        if (IsTargetPair(target, targetCodePage))
            targets[position] = static_cast<unsigned char>(target[0]) << 8 | static_cast<unsigned char>(target[1]);
        start = end + 1;
    }
    return targets;
}

void AppendEntry(std::string& file, const char* prefix, unsigned code, unsigned target)
{
    char line[32];
    // A BIG5 line takes 15 characters with its line feed, within this buffer and the 16 bytes per
    // position that BuildLanguageFile reserves.
    std::snprintf(line, sizeof line, "%s%04X= %04X\n", prefix, code, target);
    file += line;
}

} // namespace

unsigned Big5CodeAt(int n)
{
    const int row = n % 157;
    // Trail bytes run 40..7E (63 of them), then A1..FE (94): n = 220 has row 63 under lead byte
    // A2, so its code is A2A1.
    const unsigned trail = row < 63 ? 0x40 + row : 0xA1 + (row - 63);
    return (0xA1 + n / 157) << 8 | trail;
}

unsigned GBCodeAt(int n)
{
    const Area* area = &GBAreas[0];
    // The last area starting at or before n wins, which relies on the ascending order of First.
    // For n = 8369 that is the area at 8178; offset 191 is one full row, giving 8240.
    for (const Area& candidate : GBAreas)
        if (n >= candidate.First)
            area = &candidate;
    const int offset = n - area->First;
    return (area->FirstLead + offset / area->TrailCount) << 8 | (area->FirstTrail + offset % area->TrailCount);
}

std::string BuildLanguageFile(const qvx::TTranslator& translator)
{
    std::vector<unsigned> big5Codes(Big5Positions);
    for (int n = 0; n < Big5Positions; ++n)
        big5Codes[n] = Big5CodeAt(n);
    std::vector<unsigned> gbCodes(GBPositions);
    for (int n = 0; n < GBPositions; ++n)
        gbCodes[n] = GBCodeAt(n);
    const std::vector<unsigned> toGB =
        Targets(big5Codes, plat::CP_BIG5, plat::CP_GB, &qvx::TTranslator::Big5ToGB, translator);
    const std::vector<unsigned> toBig5 =
        Targets(gbCodes, plat::CP_GB, plat::CP_BIG5, &qvx::TTranslator::GBToBig5, translator);

    std::string file;
    file.reserve(std::size_t(Big5Positions + GBPositions) * 16 + 256);
    file += "[Language: GB and Big5 mapping tables, positions in table order; 0000 = unmapped]\n[BIG5]\n";
    for (int n = 0; n < Big5Positions; ++n)
        AppendEntry(file, "BIG5", big5Codes[n], toGB[n]);
    file += "[GB]\n";
    for (int n = 0; n < GBPositions; ++n)
        AppendEntry(file, "GB", gbCodes[n], toBig5[n]);
    return file;
}

} // namespace pivotra
