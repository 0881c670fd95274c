#include "platform/rtti/NameIndex.h"

#include "platform/core/StrUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace plat::detail {

bool IsAsciiName(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

namespace {

std::uint64_t Load32(const char* bytes)
{
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The last one to seven bytes of a name as one word, in a few loads that
// may overlap: for a given length every byte lands in it, which is all the
// hash needs, as the length is hashed too.
std::uint64_t TailWord(const char* bytes, std::size_t left)
{
    if (left >= 4)
        return Load32(bytes) | Load32(bytes + left - 4) << 32;
    const auto byte = [bytes](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(bytes[i])}; };
    return byte(0) | byte(left / 2) << 8 | byte(left - 1) << 16;
}

} // namespace

// Eight bytes a step with the ASCII case bit of each cleared, each step a
// full multiply whose halves are folded together, so that every byte
// reaches the low bits the table takes: a byte a step was a chain of as
// many multiplies as the name has bytes, and identifiers such as
// "GB2312_CHARSET" are looked up for every text a package sets. Clearing
// the bit also joins a few pairs of punctuation marks, which only the
// comparison tells apart.
std::size_t CaseBlindHash(std::string_view name)
{
    __extension__ typedef unsigned __int128 TWide;
    constexpr std::uint64_t kCaseBits = 0xDFDFDFDFDFDFDFDFull;
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    // The high half of the full product depends on every bit of both.
    const auto step = [](std::uint64_t hash, std::uint64_t word) {
        const TWide product = static_cast<TWide>(hash ^ (word & kCaseBits)) * kMultiplier;
        return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    };
    std::uint64_t hash = name.size();
    const char* bytes = name.data();
    std::size_t left = name.size();
    for (; left >= sizeof(std::uint64_t); bytes += sizeof(std::uint64_t), left -= sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        hash = step(hash, word);
    }
    if (left > 0)
        hash = step(hash, TailWord(bytes, left));
    return static_cast<std::size_t>(hash);
}

// Names are mostly written as they are declared, so the plain comparison
// answers first.
bool SameAsciiName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    if (std::memcmp(a.data(), b.data(), a.size()) == 0)
        return true;
    return std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

} // namespace plat::detail
