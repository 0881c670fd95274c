/*
 * Keeps saved query conditions in the table CONSAVE, one row for each name, creator and program.
 * Each method runs a single statement with bound parameters and opens no transaction, so it takes
 * part in whichever one the caller has open.
 */
#include "appserver/storage/ConditionRepository.h"

namespace appsv::storage {

std::vector<SavedCondition> ConditionRepository::For(std::string_view creator, std::string_view programme)
{
    std::vector<SavedCondition> conditions;
    Result result = m_connection.Query("SELECT NCONDITION, CREATOR, PROGRAMME, CONTENT FROM CONSAVE"
                                       " WHERE CREATOR = ? AND PROGRAMME = ? ORDER BY NCONDITION",
        { creator, programme });
    for (const Row& row : result.Rows)
        conditions.push_back({ row.Text("NCONDITION"), row.Text("CREATOR"), row.Text("PROGRAMME"), row.Text("CONTENT") });
    return conditions;
}

void ConditionRepository::Save(const SavedCondition& c)
{
    // The conflict target needs a unique key over exactly these three columns. On a repeat only
    // CONTENT changes.
    m_connection.Execute("INSERT INTO CONSAVE (NCONDITION, CREATOR, PROGRAMME, CONTENT) VALUES (?, ?, ?, ?)"
                         " ON CONFLICT (NCONDITION, CREATOR, PROGRAMME) DO UPDATE SET CONTENT = excluded.CONTENT",
        { c.NCondition, c.Creator, c.Programme, c.Content });
}

bool ConditionRepository::Remove(std::string_view ncondition, std::string_view creator, std::string_view programme)
{
    // False means that no such condition existed.
    return m_connection.Execute("DELETE FROM CONSAVE WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?",
               { ncondition, creator, programme })
        == 1;
}

} // namespace appsv::storage
