#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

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
    struct CaseBlindHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct CaseBlindEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    std::unordered_map<std::string, const TPropInfo*, CaseBlindHash, CaseBlindEqual> m_byName;
};

} // namespace plat
