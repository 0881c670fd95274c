#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace plat {

class TPropInfo;

// The published properties of one class and its ancestors by name, for
// look-ups in constant time: forms set properties by name thousands of times
// when a language package is applied. Names compare without regard to the
// case of ASCII letters, the way SameText compares ASCII names under every
// code page. A name holding any other byte is not kept here; the class
// searches its tables for such names (an ASCII name never equals one).
class TPropertyIndex {
public:
    // True for the names this index can answer.
    static bool Covers(std::string_view name);

    // Keeps the first entry of each name; later ones are hidden by it.
    void Add(const TPropInfo& prop);
    // None when no indexed property has that name.
    const TPropInfo* Find(std::string_view name) const;

private:
    // Open addressing over a power-of-two table at most half full: a class
    // has tens of properties, and a probe is one hash and one comparison.
    struct Slot {
        std::size_t Hash = 0;
        const TPropInfo* Prop = nullptr;
    };
    static std::size_t HashOf(std::string_view name);
    const TPropInfo* Find(std::string_view name, std::size_t hash) const;
    void Place(std::size_t hash, const TPropInfo& prop);
    void Grow();

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

} // namespace plat
