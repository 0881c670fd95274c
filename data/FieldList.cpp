/*
 * Parses a field list by splitting first on semicolons, then on the colon and commas, and looks
 * entries up by dataset name.
 */
#include "data/FieldList.h"

#include "platform/core/StrUtils.h"

namespace qvx {

namespace {

std::vector<std::string> SplitTrimmed(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        parts.push_back(plat::Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        // The last part has no separator after it, so even an empty text yields one part, and
        // "MB001," yields "MB001" and "".
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

std::vector<TFieldListEntry> ParseFieldList(const std::string& list)
{
    std::vector<TFieldListEntry> entries;
    for (const std::string& entry : SplitTrimmed(list, ';')) {
        const auto colon = entry.find(':');
        if (colon == std::string::npos)
            continue;
        entries.push_back({plat::Trim(entry.substr(0, colon)), SplitTrimmed(entry.substr(colon + 1), ',')});
    }
    return entries;
}

// The result points into entries and is valid only while that vector is unchanged. Of duplicate
// names the first wins.
const TFieldListEntry* FindFieldListEntry(const std::vector<TFieldListEntry>& entries,
                                          const std::string& dataSetName)
{
    for (const TFieldListEntry& entry : entries)
        if (plat::SameText(entry.DataSetName, dataSetName))
            return &entry;
    return nullptr;
}

} // namespace qvx
