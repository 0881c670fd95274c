#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace appsv {

// The one statement the counter service's "SimpleSQL" runs: the module's
// program-title query, SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE
// MB001='<program ID>' (the literal in single quotes, embedded quotes
// doubled). Answers the program ID, or nullopt for any other text; the
// statement itself is never run, the ID is bound as a parameter.
std::optional<std::string> ParseProgramTitleQuery(std::string_view sql);

inline constexpr std::string_view kProgramTitleColumns = "MB002,MB011,MB012,MB013";

} // namespace appsv
