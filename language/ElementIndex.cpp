#include "language/ElementIndex.h"

#include <cstring>

namespace qvx {

namespace {

// FNV-1a: tag names are short, and the hash walks a name once to its end.
constexpr std::uint64_t kOffset = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

std::uint64_t HashOf(std::string_view name)
{
    std::uint64_t hash = kOffset;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * kPrime;
    return hash;
}

// The same for a name ending in a zero byte, and its length.
std::uint64_t HashOf(const char* name, std::size_t& length)
{
    std::uint64_t hash = kOffset;
    const char* end = name;
    for (; *end; ++end)
        hash = (hash ^ static_cast<unsigned char>(*end)) * kPrime;
    length = static_cast<std::size_t>(end - name);
    return hash;
}

// pugixml's own walk in document order (pre-order, without recursion: a
// package may nest deeply), a node a call, instead of a call into pugixml
// for every step between nodes.
class TElementCollector : public pugi::xml_tree_walker {
public:
    explicit TElementCollector(std::vector<TElementIndex::TEntry>& entries) : m_entries(entries) {}

    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() == pugi::node_element) {
            const char* name = node.name();
            std::size_t length = 0;
            const std::uint64_t hash = HashOf(name, length);
            m_entries.push_back({hash, length, name, node});
        }
        return true;
    }

private:
    std::vector<TElementIndex::TEntry>& m_entries;
};

} // namespace

void TElementIndex::Build(const pugi::xml_node& top)
{
    Clear();
    Collect(top);
    std::size_t size = 16;
    while (size < m_entries.size() * 2)
        size *= 2;
    m_slots.assign(size, 0);
    for (std::uint32_t i = 0; i < m_entries.size(); ++i)
        Place(i);
    m_built = true;
}

void TElementIndex::Clear()
{
    m_entries.clear();
    m_slots.clear();
    m_built = false;
}

void TElementIndex::Collect(const pugi::xml_node& top)
{
    TElementCollector collector(m_entries);
    pugi::xml_node(top).traverse(collector);
}

// An entry whose name is already in the table is left out: the earlier
// one in document order is the one found.
void TElementIndex::Place(std::uint32_t entry)
{
    const TEntry& placed = m_entries[entry];
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = placed.Hash & mask;; i = (i + 1) & mask) {
        if (!m_slots[i]) {
            m_slots[i] = entry + 1;
            return;
        }
        const TEntry& held = m_entries[m_slots[i] - 1];
        if (held.Hash == placed.Hash && held.Length == placed.Length
            && std::memcmp(held.Name, placed.Name, held.Length) == 0)
            return;
    }
}

pugi::xml_node TElementIndex::Find(std::string_view name) const
{
    if (m_slots.empty())
        return {};
    const std::uint64_t hash = HashOf(name);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask; m_slots[i]; i = (i + 1) & mask) {
        const TEntry& held = m_entries[m_slots[i] - 1];
        if (held.Hash == hash && held.Length == name.size()
            && std::memcmp(held.Name, name.data(), held.Length) == 0)
            return held.Node;
    }
    return {};
}

} // namespace qvx
