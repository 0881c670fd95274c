/*
 * Translates field types to names and back through one table indexed by the enumeration value, and
 * describes the field kinds as type information.
 */
#include "platform/db/DbTypes.h"

#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/rtti/TypeInfo.h"

#include <array>

namespace plat {

namespace {

// Entries must keep the order of TFieldType, as the value is the index. A missing name would leave
// a null pointer at the end.
constexpr std::array<const char*, ftDataSet + 1> kFieldTypeNames = {
    "Unknown", "String", "Smallint", "Integer", "Word", "Boolean", "Float", "Currency",
    "BCD", "Date", "Time", "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo",
    "Graphic", "Largeint", "ADT", "Array", "Reference", "DataSet",
};

} // namespace

const char* FieldTypeName(TFieldType type)
{
    return type < kFieldTypeNames.size() ? kFieldTypeNames[type] : "Unknown";
}

TFieldType FieldTypeFromName(std::string_view name)
{
    // Packets spell the names as FieldTypeName does; any other case is rare.
    for (size_t i = 1; i < kFieldTypeNames.size(); ++i) {
        if (name == kFieldTypeNames[i])
            return static_cast<TFieldType>(i);
    }
    // Reached only when no exact match exists, so the slower comparison ignoring case is rarely
    // paid for.
    for (size_t i = 1; i < kFieldTypeNames.size(); ++i) {
        if (SameText(name, kFieldTypeNames[i]))
            return static_cast<TFieldType>(i);
    }
    // Both loops start at 1, so "Unknown" also ends here.
    throw EDatabaseError("Unknown field type '" + std::string(name) + "'");
}

const TTypeInfo& FieldKindTypeInfo()
{
    static const TTypeInfo info = TTypeInfo::Enumeration("TFieldKind", {"fkData", "fkCalculated", "fkLookup", "fkAggregate"});
    return info;
}

} // namespace plat
