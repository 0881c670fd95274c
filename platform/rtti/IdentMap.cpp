#include "platform/rtti/IdentMap.h"

#include "platform/core/StrUtils.h"

#include <map>

namespace plat {

namespace {

using IdentMaps = std::map<const TTypeInfo*, std::vector<TIdentMapEntry>>;

IdentMaps& Maps()
{
    static IdentMaps maps;
    return maps;
}

} // namespace

void RegisterIntegerConsts(const TTypeInfo& type, std::vector<TIdentMapEntry> map)
{
    Maps()[&type] = std::move(map);
}

bool HasIntegerConsts(const TTypeInfo& type)
{
    return Maps().count(&type) != 0;
}

bool IdentToInt(const TTypeInfo& type, std::string_view ident, std::int64_t& value)
{
    auto found = Maps().find(&type);
    if (found == Maps().end())
        return false;
    for (const TIdentMapEntry& entry : found->second) {
        if (SameText(entry.Name, ident)) {
            value = entry.Value;
            return true;
        }
    }
    return false;
}

bool IntToIdent(const TTypeInfo& type, std::int64_t value, std::string& ident)
{
    auto found = Maps().find(&type);
    if (found == Maps().end())
        return false;
    for (const TIdentMapEntry& entry : found->second) {
        if (entry.Value == value) {
            ident = entry.Name;
            return true;
        }
    }
    return false;
}

} // namespace plat
