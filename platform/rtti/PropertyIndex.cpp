#include "platform/rtti/PropertyIndex.h"

#include "platform/core/StrUtils.h"
#include "platform/rtti/PropInfo.h"

#include <algorithm>

namespace plat {

bool TPropertyIndex::Covers(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void TPropertyIndex::Add(const TPropInfo& prop)
{
    if (Covers(prop.Name))
        m_byName.try_emplace(prop.Name, &prop);
}

const TPropInfo* TPropertyIndex::Find(std::string_view name) const
{
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}

// FNV-1a over the bytes with the ASCII case bit cleared: names are short, so
// a simple hash beats folding a copy first. Clearing the bit also joins a few
// pairs of punctuation marks, which only the comparison then tells apart.
std::size_t TPropertyIndex::CaseBlindHash::operator()(std::string_view name) const
{
    std::size_t hash = 14695981039346656037ull;
    for (char c : name)
        hash = (hash ^ (static_cast<unsigned char>(c) & 0xDFu)) * 1099511628211ull;
    return hash;
}

bool TPropertyIndex::CaseBlindEqual::operator()(std::string_view a, std::string_view b) const
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

} // namespace plat
