#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace plat {

namespace detail {

bool IsAsciiName(std::string_view name);
std::size_t CaseBlindHash(std::string_view name);
bool SameAsciiName(std::string_view a, std::string_view b);

} // namespace detail

// Entries with a Name (a class's published properties with its ancestors',
// the identifiers of an integer type) found by name in constant time: forms
// set properties by name thousands of times when a language package is
// applied. Names compare without regard to the case of ASCII letters, the
// way SameText compares ASCII names under every code page. A name holding
// any other byte is not kept here; the owner searches its table for such
// names (an ASCII name never equals one).
template <class Entry>
class TNameIndex {
public:
    // True for the names this index can answer.
    static bool Covers(std::string_view name) { return detail::IsAsciiName(name); }

    // Keeps the first entry of each name; later ones are hidden by it. The
    // entry must outlive the index.
    void Add(const Entry& entry)
    {
        const std::string_view name(entry.Name);
        if (!Covers(name))
            return;
        const std::size_t hash = detail::CaseBlindHash(name);
        if (Find(name, hash))
            return;
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        Place(hash, entry);
        ++m_count;
    }

    // None when no indexed entry has that name.
    const Entry* Find(std::string_view name) const { return Find(name, detail::CaseBlindHash(name)); }

private:
    // Open addressing over a power-of-two table at most half full: an owner
    // has tens of names, and a probe is one hash and one comparison.
    struct Slot {
        std::size_t Hash = 0;
        const Entry* Item = nullptr;
    };
    static constexpr std::size_t kFirstSize = 16;

    const Entry* Find(std::string_view name, std::size_t hash) const
    {
        if (m_slots.empty())
            return nullptr;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask; m_slots[i].Item; i = (i + 1) & mask)
            if (m_slots[i].Hash == hash && detail::SameAsciiName(m_slots[i].Item->Name, name))
                return m_slots[i].Item;
        return nullptr;
    }

    void Place(std::size_t hash, const Entry& entry)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = hash & mask;
        while (m_slots[i].Item)
            i = (i + 1) & mask;
        m_slots[i] = {hash, &entry};
    }

    void Grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? kFirstSize : old.size() * 2, Slot{});
        for (const Slot& slot : old)
            if (slot.Item)
                Place(slot.Hash, *slot.Item);
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

} // namespace plat
