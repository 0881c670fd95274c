#pragma once

#include <string>
#include <string_view>

// What the administrator types, checked before it reaches the database, so
// that a refusal says in words what was wrong and what form is expected.
// Each check raises UsageProblem (tools/pivotra/CommandLine.h).
namespace pivotra {

// A user, group, company or program ID: 1 to 10 bytes, without spaces,
// quotes, commas or control characters (the session quotes group IDs and
// the rights texts separate fields by commas). `what` names it ("user ID").
void CheckId(std::string_view what, std::string_view id);

// A rights text as the RIGHTS table keeps it:
// ",R,C,OOOOOOOOOOOO,GGGGGGG,XXXXXXX" (run and by-creator Y/N, twelve
// own-record characters Y/N/R, seven group-record and seven other-record Y/N).
void CheckRights(std::string_view rights);

// A date "YYYY-MM-DD" or time "YYYY-MM-DDTHH:MM:SS" (UTC); answers it in the
// form the change history compares with.
std::string HistoryDate(std::string_view text);

} // namespace pivotra
