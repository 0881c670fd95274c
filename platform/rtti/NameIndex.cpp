#include "platform/rtti/NameIndex.h"

#include "platform/core/StrUtils.h"

#include <algorithm>
#include <cstring>

namespace plat::detail {

bool IsAsciiName(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// FNV-1a over the bytes with the ASCII case bit cleared, then the high bits
// folded down, as the table takes the low ones. Clearing the bit also joins a
// few pairs of punctuation marks, which only the comparison tells apart.
std::size_t CaseBlindHash(std::string_view name)
{
    std::size_t hash = 14695981039346656037ull;
    for (char c : name)
        hash = (hash ^ (static_cast<unsigned char>(c) & 0xDFu)) * 1099511628211ull;
    return hash ^ (hash >> 29);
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
