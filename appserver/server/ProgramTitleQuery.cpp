/*
 * Takes the program ID out of one fixed query by matching its prefix byte for byte and unescaping
 * the quoted literal behind it.
 */
#include "appserver/server/ProgramTitleQuery.h"

namespace appsv {

std::optional<std::string> ParseProgramTitleQuery(std::string_view sql)
{
    constexpr std::string_view prefix = "SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='";
    if (!sql.starts_with(prefix))
        return std::nullopt;
    sql.remove_prefix(prefix.size());
    std::string id;
    // For AB''C' the doubled quote adds one quote and the last one ends the literal, giving AB'C.
    for (std::size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] != '\'') {
            id += sql[i];
            continue;
        }
        if (i + 1 < sql.size() && sql[i + 1] == '\'') {
            id += '\'';
            ++i;
            continue;
        }
        if (i + 1 != sql.size())
            return std::nullopt; // something after the literal
        return id;
    }
    return std::nullopt; // unterminated literal
}

} // namespace appsv
