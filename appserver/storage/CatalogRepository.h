#pragma once

#include "appserver/storage/Connection.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace appsv::storage {

// A row of the program table ADMMB.
struct ProgramRow {
    std::string ProgramId; // MB001
    std::string Name; // MB002, the display name (GB)
    std::string InfoText; // MB003
    std::string Subsystem; // MB004
    std::string Kind; // MB005
    std::string ModuleFile; // MB006
    std::string Version; // MB007
    std::string Reserved8; // MB008
    std::string Flag = "N"; // MB009, "Y" sends the program flag at login
    std::string Reserved10; // MB010
    std::string EnglishName; // MB011
    std::string ShortName; // MB012
    std::string Remark; // MB013

    // The row as the validator answers table "ADMMB" kind "06": elements 0 to
    // 9 are MB002 to MB011 (0 name, 1 info text, 7 flag, 9 English name).
    std::vector<std::string> Elements() const;
    // The columns of the program-title query, MB002, MB011, MB012, MB013.
    std::vector<std::string> TitleColumns() const { return { Name, EnglishName, ShortName, Remark }; }
};

// One system setting of a company.
struct Setting {
    std::string Name;
    std::string Value;
};

struct MessageText {
    std::string Gb; // GB (936) bytes
    std::string English;
};

// Programs, company system settings and coded messages.
class CatalogRepository {
public:
    explicit CatalogRepository(Connection& connection)
        : m_connection(connection)
    {
    }

    void PutProgram(const ProgramRow& program);
    std::optional<ProgramRow> FindProgram(std::string_view programId);
    // Every program of the table, by program ID.
    std::vector<ProgramRow> Programs();

    // Creates or replaces a setting; `order` places it in the list.
    void PutSetting(std::string_view companyId, std::string_view name, std::string_view value, int order);
    // Every setting of the company in list order: the names and values of the
    // two-row array the counter service answers.
    std::vector<Setting> Settings(std::string_view companyId);
    std::optional<std::string> FindSetting(std::string_view companyId, std::string_view name);

    void PutMessage(std::string_view type, std::string_view code, std::string_view gb, std::string_view english);
    std::optional<MessageText> FindMessage(std::string_view type, std::string_view code);

private:
    Connection& m_connection;
};

} // namespace appsv::storage
