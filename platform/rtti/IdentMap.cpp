/*
 * Keeps, per integer type, a table that turns identifiers into numbers and back. Types are told
 * apart by the address of their TTypeInfo, so that object must stay in place while its table is in
 * use. Name lookups go through the index first; value lookups scan the entries in order.
 */
#include "platform/rtti/IdentMap.h"

#include "platform/core/StrUtils.h"
#include "platform/rtti/NameIndex.h"

#include <map>
#include <memory>

namespace plat {

namespace {

// The entries in their registered order (the first of a name wins, and
// IntToIdent answers the first of a value) and their index by name.
struct TIdentMap {
    explicit TIdentMap(std::vector<TIdentMapEntry> map)
        : Entries(std::move(map))
    {
        for (const TIdentMapEntry& entry : Entries)
            ByName.Add(entry);
    }
    // ByName points into Entries, so a copy's index would still point at the source's entries.
    TIdentMap(const TIdentMap&) = delete;
    TIdentMap& operator=(const TIdentMap&) = delete;

    const std::vector<TIdentMapEntry> Entries;
    TNameIndex<TIdentMapEntry> ByName;
};

using IdentMaps = std::map<const TTypeInfo*, std::unique_ptr<TIdentMap>>;

IdentMaps& Maps()
{
    static IdentMaps maps;
    return maps;
}

} // namespace

void RegisterIntegerConsts(const TTypeInfo& type, std::vector<TIdentMapEntry> map)
{
    // Replacing a table destroys the former one with its entries and index.
    Maps()[&type] = std::make_unique<TIdentMap>(std::move(map));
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
    if (const TIdentMapEntry* entry = found->second->ByName.Find(ident)) {
        value = entry->Value;
        return true;
    }
    // For an ASCII name the index's miss is final; other names were never indexed and need the
    // scan below.
    if (TNameIndex<TIdentMapEntry>::Covers(ident))
        return false;
    for (const TIdentMapEntry& entry : found->second->Entries) {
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
    // With two names for one value, the earlier entry answers.
    for (const TIdentMapEntry& entry : found->second->Entries) {
        if (entry.Value == value) {
            ident = entry.Name;
            return true;
        }
    }
    return false;
}

} // namespace plat
