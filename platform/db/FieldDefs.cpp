/*
 * Keeps column definitions in the order added and finds them by name, taking the first of any
 * duplicates, since Add does not check for them.
 */
#include "platform/db/FieldDefs.h"

#include "platform/core/StrUtils.h"

namespace plat {

TFieldDef& TFieldDefs::Add(std::string name, TFieldType type, int size, bool required)
{
    // The returned reference lasts only until the next Add, which may move the elements.
    TFieldDef& def = m_defs.emplace_back();
    def.Name = std::move(name);
    def.DataType = type;
    def.Size = size;
    def.Required = required;
    return def;
}

int TFieldDefs::IndexOf(std::string_view name) const
{
    for (size_t i = 0; i < m_defs.size(); ++i) {
        if (SameText(m_defs[i].Name, name))
            return static_cast<int>(i);
    }
    return -1;
}

const TFieldDef* TFieldDefs::Find(std::string_view name) const
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &m_defs[static_cast<size_t>(index)];
}

} // namespace plat
