#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace qvx {

// The first element of each tag name in document order, names compared
// exactly (as XPath compares them). One flat table built in one walk of
// the document: a package is looked up once per component of a form, and
// a node-based map cost an allocation per element to build.
class TElementIndex {
public:
    // Indexes every element below top in document order; the nodes must
    // outlive the index.
    void Build(const pugi::xml_node& top);
    void Clear();
    bool Built() const { return m_built; }
    // None when no element has that name.
    pugi::xml_node Find(std::string_view name) const;

    struct TEntry {
        std::uint64_t Hash;
        std::size_t Length;
        // The node's own name, kept so that a look-up calls no pugixml.
        const char* Name;
        pugi::xml_node Node;
    };

private:
    void Collect(const pugi::xml_node& top);
    void Place(std::uint32_t entry);

    std::vector<TEntry> m_entries;
    // Positions in m_entries plus one; 0 marks a free slot.
    std::vector<std::uint32_t> m_slots;
    bool m_built = false;
};

} // namespace qvx
