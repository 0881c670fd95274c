#include "platform/rtti/PropertyIndex.h"

#include "platform/core/StrUtils.h"
#include "platform/rtti/PropInfo.h"

#include <algorithm>

namespace plat {

namespace {

constexpr std::size_t kFirstSize = 16;

bool SameAsciiName(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

} // namespace

bool TPropertyIndex::Covers(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void TPropertyIndex::Add(const TPropInfo& prop)
{
    if (!Covers(prop.Name))
        return;
    const std::size_t hash = HashOf(prop.Name);
    if (Find(prop.Name, hash))
        return;
    if ((m_count + 1) * 2 > m_slots.size())
        Grow();
    Place(hash, prop);
    ++m_count;
}

const TPropInfo* TPropertyIndex::Find(std::string_view name) const
{
    return Find(name, HashOf(name));
}

const TPropInfo* TPropertyIndex::Find(std::string_view name, std::size_t hash) const
{
    if (m_slots.empty())
        return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask; m_slots[i].Prop; i = (i + 1) & mask)
        if (m_slots[i].Hash == hash && SameAsciiName(m_slots[i].Prop->Name, name))
            return m_slots[i].Prop;
    return nullptr;
}

void TPropertyIndex::Place(std::size_t hash, const TPropInfo& prop)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].Prop)
        i = (i + 1) & mask;
    m_slots[i] = {hash, &prop};
}

void TPropertyIndex::Grow()
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(std::max(kFirstSize, old.size() * 2), Slot{});
    for (const Slot& slot : old)
        if (slot.Prop)
            Place(slot.Hash, *slot.Prop);
}

// FNV-1a over the bytes with the ASCII case bit cleared, then the high bits
// folded down, as the table takes the low ones. Clearing the bit also joins a
// few pairs of punctuation marks, which only the comparison tells apart.
std::size_t TPropertyIndex::HashOf(std::string_view name)
{
    std::size_t hash = 14695981039346656037ull;
    for (char c : name)
        hash = (hash ^ (static_cast<unsigned char>(c) & 0xDFu)) * 1099511628211ull;
    return hash ^ (hash >> 29);
}

} // namespace plat
