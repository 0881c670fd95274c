/*
 * Turns the program entry texts embedded in the build into catalog rows. Each text is read line by
 * line, and a table of member pointers decides which field of the row a name fills. One bad entry
 * raises StorageError, so the caller gets either all rows or none.
 */
#include "appserver/storage/ProgramEntries.h"

#include "appserver/storage/StorageError.h"
#include "platform/core/CodePage.h"
#include "platform/core/StrUtils.h"

#include <utility>

namespace appsv::storage {

// Generated from the .prg files of the programs in the build.
std::vector<std::pair<std::string_view, std::string_view>> EmbeddedProgramEntries();

namespace {

constexpr const char* kVersion = "9.0";

std::string* Slot(ProgramRow& row, std::string_view name)
{
    // The names in the files differ from the members in places: Title fills Name, and ShortTitle
    // fills ShortName.
    const std::pair<const char*, std::string ProgramRow::*> slots[] = {
        {"ProgramId", &ProgramRow::ProgramId}, {"Title", &ProgramRow::Name},
        {"EnglishTitle", &ProgramRow::EnglishName}, {"ShortTitle", &ProgramRow::ShortName},
        {"Subsystem", &ProgramRow::Subsystem}, {"Kind", &ProgramRow::Kind},
    };
    for (const auto& [slotName, member] : slots)
        if (plat::SameText(name, slotName))
            return &(row.*member);
    return nullptr;
}

} // namespace

ProgramRow ParseProgramEntry(std::string_view text, const std::string& fileName)
{
    ProgramRow row;
    row.Version = kVersion;
    int lineNo = 0;
    std::size_t start = 0;
    // With "A=1\nB=2" (7 bytes) the first line ends at 3 and the second at 7, the text's size,
    // since no newline is left; start then becomes 8 and the loop ends.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = plat::Trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#')
            continue;
        // Only the first '=' divides the line, so a value may contain more of them. A repeated
        // name overwrites the earlier value.
        const auto equals = line.find('=');
        std::string* slot = equals == std::string::npos ? nullptr : Slot(row, plat::Trim(line.substr(0, equals)));
        if (!slot)
            throw StorageError(StorageErrorKind::Usage, fileName + "(" + std::to_string(lineNo)
                    + "): expected 'Name = value' with a known name, not '" + line + "'");
        *slot = plat::FromUtf8(plat::Trim(line.substr(equals + 1)), plat::CP_GB);
    }
    // Checked after the last line because names may come in any order.
    if (row.ProgramId.empty() || row.Name.empty())
        throw StorageError(StorageErrorKind::Usage, fileName + ": a program entry needs a ProgramId and a Title");
    row.ModuleFile = row.ProgramId + "C";
    return row;
}

std::vector<ProgramRow> ProgramEntries()
{
    std::vector<ProgramRow> rows;
    for (const auto& [name, text] : EmbeddedProgramEntries())
        rows.push_back(ParseProgramEntry(text, std::string(name)));
    return rows;
}

} // namespace appsv::storage
