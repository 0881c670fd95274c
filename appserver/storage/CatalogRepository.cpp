/*
 * Stores and reads programs (ADMMB), company settings (SYSSETTING) and coded messages (MESSAGES)
 * through the Connection it is given. The Put methods insert a row or, when its key exists,
 * replace its other columns. The Find methods give nullopt when no row matches, and the lists come
 * back sorted by the database. Values are bound by position, so each column list and its value
 * list must stay in the same order.
 */
#include "appserver/storage/CatalogRepository.h"

namespace appsv::storage {

// The position is what the receiver goes by: column MBnnn sits at index nnn minus 2, so MB009
// (Flag) is element 7. The reserved members must stay in the list, or the later ones would shift.
std::vector<std::string> ProgramRow::Elements() const
{
    return { Name, InfoText, Subsystem, Kind, ModuleFile, Version, Reserved8, Flag, Reserved10, EnglishName };
}

// Writes the whole row: a member left empty in p overwrites the stored text, so change a program
// by finding it first and putting it back complete. MB001 is not in the SET list because it is the
// conflict key.
void CatalogRepository::PutProgram(const ProgramRow& p)
{
    m_connection.Execute(
        "INSERT INTO ADMMB (MB001, MB002, MB003, MB004, MB005, MB006, MB007, MB008, MB009, MB010, MB011, MB012, MB013)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (MB001) DO UPDATE SET MB002 = excluded.MB002, MB003 = excluded.MB003, MB004 = excluded.MB004,"
        " MB005 = excluded.MB005, MB006 = excluded.MB006, MB007 = excluded.MB007, MB008 = excluded.MB008,"
        " MB009 = excluded.MB009, MB010 = excluded.MB010, MB011 = excluded.MB011, MB012 = excluded.MB012,"
        " MB013 = excluded.MB013",
        { p.ProgramId, p.Name, p.InfoText, p.Subsystem, p.Kind, p.ModuleFile, p.Version, p.Reserved8, p.Flag,
            p.Reserved10, p.EnglishName, p.ShortName, p.Remark });
}

namespace {

// A literal, so that each statement stays one compile-time text.
#define QVX_SELECT_PROGRAMS \
    "SELECT MB001, MB002, MB003, MB004, MB005, MB006, MB007, MB008, MB009, MB010, MB011, MB012, MB013 FROM ADMMB"

// The braces fill ProgramRow in the order its members are declared, so a member added or moved
// there must be matched here; all are strings, and the compiler would not notice a swap.
ProgramRow ProgramFrom(const Row& r)
{
    return ProgramRow { r.Text("MB001"), r.Text("MB002"), r.Text("MB003"), r.Text("MB004"), r.Text("MB005"),
        r.Text("MB006"), r.Text("MB007"), r.Text("MB008"), r.Text("MB009"), r.Text("MB010"), r.Text("MB011"),
        r.Text("MB012"), r.Text("MB013") };
}

} // namespace

std::optional<ProgramRow> CatalogRepository::FindProgram(std::string_view programId)
{
    // The compiler joins the two literals into one, so the space before WHERE is needed to
    // separate it from the table name.
    Result result = m_connection.Query(QVX_SELECT_PROGRAMS " WHERE MB001 = ?", { programId });
    if (result.Rows.empty())
        return std::nullopt;
    return ProgramFrom(result.Rows.front());
}

std::vector<ProgramRow> CatalogRepository::Programs()
{
    std::vector<ProgramRow> programs;
    for (const Row& row : m_connection.Query(QVX_SELECT_PROGRAMS " ORDER BY MB001").Rows)
        programs.push_back(ProgramFrom(row));
    return programs;
}

// An existing setting takes the new order as well as the new value, so pass its old order again to
// keep its place.
void CatalogRepository::PutSetting(std::string_view companyId, std::string_view name, std::string_view value, int order)
{
    m_connection.Execute("INSERT INTO SYSSETTING (COMPANY_ID, NAME, VALUE, SEQ) VALUES (?, ?, ?, ?)"
                         " ON CONFLICT (COMPANY_ID, NAME) DO UPDATE SET VALUE = excluded.VALUE, SEQ = excluded.SEQ",
        { companyId, name, value, order });
}

std::vector<Setting> CatalogRepository::Settings(std::string_view companyId)
{
    std::vector<Setting> settings;
    // NAME settles equal SEQ values, so the list order does not depend on how the rows are stored.
    Result result = m_connection.Query(
        "SELECT NAME, VALUE FROM SYSSETTING WHERE COMPANY_ID = ? ORDER BY SEQ, NAME", { companyId });
    for (const Row& row : result.Rows)
        settings.push_back({ row.Text("NAME"), row.Text("VALUE") });
    return settings;
}

// Nullopt means there is no such row for this company; no other company's setting is tried.
std::optional<std::string> CatalogRepository::FindSetting(std::string_view companyId, std::string_view name)
{
    Result result
        = m_connection.Query("SELECT VALUE FROM SYSSETTING WHERE COMPANY_ID = ? AND NAME = ?", { companyId, name });
    if (result.Rows.empty())
        return std::nullopt;
    return result.Rows.front().Text("VALUE");
}

// Both languages are replaced together, so updating one text means passing the other again.
void CatalogRepository::PutMessage(std::string_view type, std::string_view code, std::string_view gb,
    std::string_view english)
{
    m_connection.Execute("INSERT INTO MESSAGES (MSG_TYPE, MSG_CODE, TEXT_GB, TEXT_EN) VALUES (?, ?, ?, ?)"
                         " ON CONFLICT (MSG_TYPE, MSG_CODE) DO UPDATE SET TEXT_GB = excluded.TEXT_GB,"
                         " TEXT_EN = excluded.TEXT_EN",
        { type, code, gb, english });
}

std::optional<MessageText> CatalogRepository::FindMessage(std::string_view type, std::string_view code)
{
    Result result = m_connection.Query(
        "SELECT TEXT_GB, TEXT_EN FROM MESSAGES WHERE MSG_TYPE = ? AND MSG_CODE = ?", { type, code });
    if (result.Rows.empty())
        return std::nullopt;
    return MessageText { result.Rows.front().Text("TEXT_GB"), result.Rows.front().Text("TEXT_EN") };
}

} // namespace appsv::storage
