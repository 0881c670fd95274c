#pragma once

#include "appserver/storage/Connection.h"
#include "appserver/storage/PasswordHash.h"

#include <string>

namespace appsv::storage {

// The demo installation's names, for tools and tests.
namespace demo {
inline constexpr const char* kCompanyOne = "DEMO01"; // one parameter record
inline constexpr const char* kCompanyNone = "DEMO02"; // no parameter record
inline constexpr const char* kCompanyTwo = "DEMO03"; // two parameter records
inline constexpr const char* kAdminGroup = "ADMIN";
inline constexpr const char* kStaffGroup = "STAFF";
inline constexpr const char* kProductionGroup = "PROD";
inline constexpr const char* kAdmin = "ADMIN"; // administrator group: every right
inline constexpr const char* kViewer = "USER01"; // staff: no modify right, group 1 read-only, group 2 hidden
inline constexpr const char* kEditor = "USER02"; // staff with own rights: modify by record owner, group 2 read-only
inline constexpr const char* kProgram = "WOPI27";
} // namespace demo

struct SeedOptions {
    // Set by whoever installs; nothing is built in. Neither may be empty.
    std::string AdminPassword; // for demo::kAdmin
    std::string UserPassword; // for demo::kViewer and demo::kEditor
    HashCost Cost = HashCost::Interactive;
};

class CatalogRepository;

// The system settings a company starts with (list order as the settings
// answer gives them); Name is the company's name as QVX002 shows it.
struct CompanySettings {
    std::string CompanyId;
    std::string Name;
    std::string DateKind = "1"; // SYS001
    std::string Sys069 = "Y";
};
void SeedCompanySettings(CatalogRepository& catalog, const CompanySettings& settings);

// An installation for real use, in one transaction: the administrators'
// group with every right for the program, the administrator (demo::kAdmin)
// with the password given, the program row, the messages and the lookup
// windows; no company, no other user. Raises StorageError (Usage) for an
// empty password or when the administrator exists already.
void SeedInstallation(Connection& connection, const std::string& adminPassword, HashCost cost = HashCost::Interactive);

// Fills a database at the current schema version with the demo installation
// (companies, groups, users, rights, the program row, system settings,
// messages, lookup windows and rows, parameter records) in one transaction.
// Raises StorageError (Usage) when it already holds companies or a password
// is empty, before writing anything.
void SeedDemo(Connection& connection, const SeedOptions& options);

} // namespace appsv::storage
