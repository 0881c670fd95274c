#pragma once

#include <string>
#include <vector>

namespace qvx {

// One entry of a field list text "cdsMain:MB001,MB002;cdsDetail:TD003": a
// dataset component's name and its field names, each trimmed.
struct TFieldListEntry {
    std::string DataSetName;
    std::vector<std::string> FieldNames;
};

// The entries in their order; an entry without ":" is skipped.
std::vector<TFieldListEntry> ParseFieldList(const std::string& list);

// The entry of the dataset named dataSetName (without regard to case), or none.
const TFieldListEntry* FindFieldListEntry(const std::vector<TFieldListEntry>& entries,
                                          const std::string& dataSetName);

} // namespace qvx
