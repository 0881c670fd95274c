#pragma once

#include "platform/db/DbTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// What a dataset knows of a column before any field object exists for it.
struct TFieldDef {
    std::string Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;
    bool ReadOnly = false;
    bool InKey = false;
    std::vector<TFieldDef> ChildDefs; // the detail's columns of a dataset field
};

class TFieldDefs {
public:
    int Count() const { return static_cast<int>(m_defs.size()); }
    const TFieldDef& Items(int index) const { return m_defs.at(static_cast<size_t>(index)); }
    const std::vector<TFieldDef>& All() const { return m_defs; }
    TFieldDef& Add(std::string name, TFieldType type, int size = 0, bool required = false);
    void Assign(std::vector<TFieldDef> defs) { m_defs = std::move(defs); }
    // -1 when missing; names compare without regard to case.
    int IndexOf(std::string_view name) const;
    const TFieldDef* Find(std::string_view name) const;
    void Clear() { m_defs.clear(); }

private:
    std::vector<TFieldDef> m_defs;
};

} // namespace plat
