#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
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
        Place({hash, &entry, name.size()});
        ++m_count;
    }

    // None when no indexed entry has that name.
    const Entry* Find(std::string_view name) const { return Find(name, detail::CaseBlindHash(name)); }

private:
    // Open addressing over a power-of-two table at most half full: an owner
    // has tens of names, and a probe is one hash and one comparison.
    // The name's length is kept beside it, so that a probe measures no
    // name of an entry held as a C string.
    struct Slot {
        std::size_t Hash = 0;
        const Entry* Item = nullptr;
        std::size_t Length = 0;
    };
    static constexpr std::size_t kFirstSize = 16;

    static const char* NameBytes(const Entry& entry)
    {
        if constexpr (std::is_pointer_v<decltype(entry.Name)>)
            return entry.Name;
        else
            return entry.Name.data();
    }

    const Entry* Find(std::string_view name, std::size_t hash) const
    {
        if (m_slots.empty())
            return nullptr;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask; m_slots[i].Item; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.Hash == hash && slot.Length == name.size()
                && detail::SameAsciiName(std::string_view(NameBytes(*slot.Item), slot.Length), name))
                return slot.Item;
        }
        return nullptr;
    }

    void Place(const Slot& slot)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = slot.Hash & mask;
        while (m_slots[i].Item)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }

    void Grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? kFirstSize : old.size() * 2, Slot{});
        for (const Slot& slot : old)
            if (slot.Item)
                Place(slot);
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

} // namespace plat
