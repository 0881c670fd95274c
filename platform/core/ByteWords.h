#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Tests on eight bytes of a text at once, for walks whose next position
// would otherwise wait for every byte they read. A word holds the eight
// bytes with the first in its lowest byte, whatever the machine's order;
// a test answers in the high bit of every byte, and no byte's sum carries
// into the next.
namespace plat::bytewords {

inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
inline constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;

constexpr std::uint64_t EveryByte(unsigned char b)
{
    return 0x0101010101010101ull * b;
}

inline std::uint64_t NonZero(std::uint64_t x)
{
    return (((x & kLowBits) + kLowBits) | x) & kHighBits;
}

inline std::uint64_t Word(const unsigned char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// The answers of the eight bytes (their high bits) as bits, the first
// byte's lowest.
inline unsigned Gather(std::uint64_t answers)
{
    return unsigned(((answers & kHighBits) >> 7) * 0x0102040810204080ull >> 56);
}

// The answers of `test` (taking the place of eight bytes) for the 64 bytes
// from `in` on, as bits in their order. The caller sees that the test reads
// no further than the text goes.
template <typename Test>
std::uint64_t GatherBlock(const unsigned char* in, Test test)
{
    std::uint64_t bits = 0;
    for (unsigned group = 0; group < 8; ++group)
        bits |= std::uint64_t(Gather(test(in + 8 * group))) << 8 * group;
    return bits;
}

} // namespace plat::bytewords
