/*
 * Fills a database at the current schema version with its starting data, either the minimum for
 * real use or the full demo. SeedInstallation and SeedDemo are the entry points: each checks its
 * passwords and the schema, opens one transaction, refuses a database that already holds an
 * administrator or companies respectively, passes repositories on that connection to the helpers
 * and commits last. The helpers open no transaction of their own and rely on the caller's. Both
 * paths share the administrator, program, message and lookup window steps, so the two kinds of
 * database agree there.
 */
#include "appserver/storage/Seed.h"

#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/CatalogRepository.h"
#include "appserver/storage/LookupRepository.h"
#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/ParamRecord.h"
#include "appserver/storage/ProgramEntries.h"
#include "appserver/storage/Schema.h"
#include "appserver/storage/SeedMessages.h"
#include "appserver/storage/StorageError.h"

#include "platform/core/CodePage.h"

namespace appsv::storage {

namespace {

// The literals here are UTF-8 while the database keeps GB bytes, so Chinese text passes through
// this function before it is stored. Plain ASCII values skip it, as their bytes are the same in
// both.
std::string Gb(const char* utf8)
{
    return plat::FromUtf8(utf8, plat::CP_GB);
}

// Rights texts: field 1 run, field 2 record rights by creator, field 3
// characters 2-6 own records (2 = modify), 7 and 8 field groups 1 and 2
// ("Y" editable, "R" read-only, else hidden), fields 4 and 5 the group's and
// other users' records.
constexpr const char* kAllRights = ",Y,N,YYYYYYYYYYYY,YYYYYYY,YYYYYYY";
// The text before the first comma is empty, so field 1 is the Y after it. In field 3,
// NNNNNNRNNNNN, the 2nd character N denies modifying, the 7th R makes group 1 read-only and the
// 8th N hides group 2.
constexpr const char* kViewOnly = ",Y,N,NNNNNNRNNNNN,NNNNNNN,NNNNNNN";
// Field 2 is Y, so the creator matters. For own records, NYYYYYYRNNNN allows modifying (2nd
// character), makes group 1 editable (7th Y) and keeps group 2 read-only (8th R). Field 5 is all
// N, which gives no right to other users' records.
constexpr const char* kEditByOwner = ",Y,Y,NYYYYYYRNNNN,NYYYYNN,NNNNNNN";

// What every installation has: the administrators' group with every right
// for the program, and its administrator.
void SeedAdministrator(AccountRepository& accounts, const std::string& password, HashCost cost)
{
    accounts.AddGroup({ demo::kAdminGroup, Gb("系统管理员"), true });
    accounts.AddUser({ demo::kAdmin, Gb("系统管理员"), demo::kAdminGroup, true }, password, cost);
    // The grant goes to the group, not to the user, with one row for each program in the list that
    // SeedProgram stores as well.
    for (const ProgramRow& program : ProgramEntries())
        accounts.SetRights({ RightsSubject::Group, demo::kAdminGroup, program.ProgramId, kAllRights, "" });
}

// Needs SeedAdministrator to have run first: demo::kAdmin is put into the companies here but
// created there.
void SeedAccounts(AccountRepository& accounts, const SeedOptions& options)
{
    accounts.AddCompany({ demo::kCompanyOne, Gb("示范公司一"), "DEMO01DB" });
    accounts.AddCompany({ demo::kCompanyNone, Gb("示范公司二"), "DEMO02DB" });
    accounts.AddCompany({ demo::kCompanyTwo, Gb("示范公司三"), "DEMO03DB" });

    accounts.AddGroup({ demo::kStaffGroup, Gb("一般用户"), false });
    accounts.AddGroup({ demo::kProductionGroup, Gb("生产部"), false });

    accounts.AddUser({ demo::kViewer, Gb("王小明"), demo::kStaffGroup, true }, options.UserPassword, options.Cost);
    accounts.AddUser({ demo::kEditor, Gb("李小华"), demo::kStaffGroup, true }, options.UserPassword, options.Cost);
    // Staff stays the group named in the editor's user row; production is a further membership.
    accounts.AddToGroup(demo::kEditor, demo::kProductionGroup);
    for (const char* company : { demo::kCompanyOne, demo::kCompanyNone, demo::kCompanyTwo })
        for (const char* user : { demo::kAdmin, demo::kViewer, demo::kEditor })
            accounts.AddToCompany(user, company);

    // Every program of the build grants the demo users the same.
    for (const ProgramRow& program : ProgramEntries()) {
        accounts.SetRights({ RightsSubject::Group, demo::kStaffGroup, program.ProgramId, kViewOnly, "" });
        // The editor is in staff, whose rights are view-only, so his right to modify comes from
        // this row for him as a user.
        accounts.SetRights({ RightsSubject::User, demo::kEditor, program.ProgramId, kEditByOwner, "" });
    }
}

void SeedProgram(CatalogRepository& catalog)
{
    for (const ProgramRow& program : ProgramEntries())
        catalog.PutProgram(program);
}

void SeedDemoSettings(CatalogRepository& catalog)
{
    struct DemoSettings {
        const char* Company;
        const char* DateKind;
        const char* Sys069;
        // Becomes CompanySettings::Name and so the QVX002 value; the texts equal the company names
        // given in SeedAccounts.
        const char* Suffix;
    };
    // DEMO03 shows Republic-of-China years and the "destroyed quantity" caption.
    const DemoSettings companies[] = {
        { demo::kCompanyOne, "1", "Y", "示范公司一" },
        { demo::kCompanyNone, "2", "Y", "示范公司二" },
        { demo::kCompanyTwo, "4", "N", "示范公司三" },
    };
    // CompanySettings takes the name second and the date kind third, unlike DemoSettings, so the
    // values are reordered here.
    for (const DemoSettings& c : companies)
        SeedCompanySettings(catalog, { c.Company, Gb(c.Suffix), c.DateKind, c.Sys069 });
}

void SeedLookupWindows(LookupRepository& lookups)
{
    // A code is unique only together with its table: 66 occurs under both PURMA and ACTMA. The
    // last list names the table's columns for the window, and the fuller window of a table extends
    // the list of the shorter one.
    const LookupWindow windows[] = {
        { "COPMA", "61", Gb("客户"), "Customers", { "MA001", "MA002" } },
        { "COPMA", "62", Gb("客户(全称)"), "Customers (full name)", { "MA001", "MA002", "MA003" } },
        { "PURMA", "65", Gb("供应商"), "Suppliers", { "MA001", "MA002" } },
        { "PURMA", "66", Gb("供应商(全称)"), "Suppliers (full name)", { "MA001", "MA002", "MA003" } },
        { "ACTMA", "66", Gb("会计科目"), "Accounts", { "MA001", "MA002" } },
        { "ACTMA", "67", Gb("会计科目(明细)"), "Accounts (details)", { "MA001", "MA002", "MA003" } },
        { "INVMB", "63", Gb("品号"), "Items", { "MB001", "MB002" } },
        { "INVMB", "64", Gb("品号(规格)"), "Items (model)", { "MB001", "MB002", "MB003", "MB004" } },
        { "INVMH", "01", Gb("条码"), "Bar codes", { "MH001", "MH002" } },
    };
    for (const LookupWindow& window : windows)
        lookups.PutWindow(window);
}

void SeedLookups(LookupRepository& lookups)
{
    SeedLookupWindows(lookups);
    // Windows are stored without a company but rows belong to one, and DEMO02 gets none.
    for (const char* company : { demo::kCompanyOne, demo::kCompanyTwo }) {
        lookups.PutRow("COPMA", company, { "C001", Gb("华东电子"), Gb("华东电子股份有限公司") });
        lookups.PutRow("COPMA", company, { "C002", Gb("南方机械"), Gb("南方机械制造有限公司") });
        lookups.PutRow("PURMA", company, { "S001", Gb("北方钢材"), Gb("北方钢材贸易有限公司") });
        lookups.PutRow("ACTMA", company, { "1001", Gb("库存现金"), "Cash on hand" });
        lookups.PutRow("ACTMA", company, { "5101", Gb("制造费用"), "Manufacturing overhead" });
        lookups.PutRow("INVMB", company, { "A-100", Gb("主机板"), Gb("标准型"), Gb("片") });
        lookups.PutRow("INVMB", company, { "A-200", Gb("电源供应器"), "300W", Gb("台") });
        // The second value is the code of the first INVMB row, so the bar code leads to an item of
        // the same company.
        lookups.PutRow("INVMH", company, { "6901234567892", "A-100" });
    }
}

// Builds a record without storing it. The options are read by position, so the text must hold at
// least three characters: "YNY" sets MB001 to Y, MB002 to N and MB011 to Y. Columns not set here
// keep what NewRecord gave them.
ParamRecord Record(const ParamRecordRepository& records, const char* company, const char* creator, const char* group, const char* created,
    const char* options, double flag)
{
    ParamRecord record = records.NewRecord();
    record.Set("MB001", std::string(1, options[0]));
    record.Set("MB002", std::string(1, options[1]));
    record.Set("MB011", std::string(1, options[2]));
    record.Set("CREATOR", creator);
    record.Set("COMPANY", company);
    record.Set("USR_GROUP", group);
    record.Set("CREATE_DATE", created);
    record.Set("MODIFIER", "");
    record.Set("MODI_DATE", "");
    record.Set("FLAG", flag);
    return record;
}

void SeedParamRecords(ParamRecordRepository& records)
{
    records.Insert(Record(records, demo::kCompanyOne, demo::kViewer, demo::kStaffGroup, "20260101080000000", "YNY", 1));
    records.Insert(Record(records, demo::kCompanyTwo, demo::kEditor, demo::kStaffGroup, "20260102090000000", "NNN", 1));
    records.Insert(Record(records, demo::kCompanyTwo, demo::kAdmin, demo::kAdminGroup, "20260103100000000", "YYN", 3));
}

// Every other declared table starts with one record per demo company that
// has one of WOPI27's, owned by the editor so that he may change it, each
// one-byte option "N".
void SeedDeclaredRecords(Connection& connection)
{
    for (const plat::TRecordDeclaration& table : DeclaredTables()) {
        ParamRecordRepository records(connection, table, ChangeAuthor { "", table.Program, "demo seed" });
        for (const char* company : { demo::kCompanyOne, demo::kCompanyTwo }) {
            // A company that already has a record in this table is passed over. This is what
            // spares the WOPMB records written by SeedParamRecords, as nothing in the loop
            // excludes that table by name.
            if (!records.ForCompany(company).empty())
                continue;
            ParamRecord record = records.NewRecord();
            // Only text columns of size 1 get "N"; a longer text or another kind keeps its value
            // from NewRecord. The ownership columns are set afterwards, so their values win over
            // this default.
            for (const plat::TRecordColumn& column : table.Columns)
                if (column.Kind == plat::TColumnKind::Text && column.Size == 1)
                    record.Set(column.Name, "N");
            record.Set("CREATOR", demo::kEditor);
            record.Set("COMPANY", company);
            record.Set("USR_GROUP", demo::kStaffGroup);
            record.Set("CREATE_DATE", "20260101080000000");
            record.Set("MODIFIER", "");
            record.Set("MODI_DATE", "");
            record.Set("FLAG", 1.0);
            records.Insert(record);
        }
    }
}

} // namespace

// Stores the values as given, without converting them, so a Chinese name must already be in GB
// bytes, as SeedDemoSettings passes it.
void SeedCompanySettings(CatalogRepository& catalog, const CompanySettings& c)
{
    const std::pair<const char*, std::string> settings[] = {
        { "SYS001", c.DateKind }, { "SYS002", "/" }, { "SYS024", "2" }, { "SYS053", "3" }, { "SYS054", "2" },
        { "SYS055", "2" }, { "SYS056", "3" }, { "SYS069", c.Sys069 }, { "QVX002", c.Name },
    };
    // Incremented before use, so SYS001 is stored with order 1 and QVX002, the ninth, with 9.
    // Moving an entry in the array changes its place in the list.
    int order = 0;
    for (const auto& [name, value] : settings)
        catalog.PutSetting(c.CompanyId, name, value, ++order);
}

void SeedInstallation(Connection& connection, const std::string& adminPassword, HashCost cost)
{
    if (adminPassword.empty())
        throw StorageError(StorageErrorKind::Usage, "the installation needs an administrator password");
    Schema::RequireCurrent(connection);
    Transaction transaction(connection);
    AccountRepository accounts(connection);
    // The check stands inside the transaction so that it and the inserts belong together: on
    // SQLite a transaction starts with BEGIN IMMEDIATE, which keeps other connections from writing
    // in between. A database filled by SeedDemo is refused too, as it has the same administrator.
    if (accounts.FindUser(demo::kAdmin))
        throw StorageError(StorageErrorKind::Usage, "the database already holds an administrator; it is kept");
    SeedAdministrator(accounts, adminPassword, cost);
    CatalogRepository catalog(connection);
    SeedProgram(catalog);
    SeedSystemMessages(connection);
    LookupRepository lookups(connection);
    // Windows only, because lookup rows need a company and this installation has none.
    SeedLookupWindows(lookups);
    transaction.Commit();
}

void SeedDemo(Connection& connection, const SeedOptions& options)
{
    if (options.AdminPassword.empty() || options.UserPassword.empty())
        throw StorageError(StorageErrorKind::Usage, "the demo installation needs an administrator and a user password");
    Schema::RequireCurrent(connection);
    Transaction transaction(connection);
    AccountRepository accounts(connection);
    if (!accounts.Companies().empty())
        throw StorageError(StorageErrorKind::Usage, "the database already holds companies; the demo data is not added");
    SeedAdministrator(accounts, options.AdminPassword, options.Cost);
    SeedAccounts(accounts, options);
    CatalogRepository catalog(connection);
    SeedProgram(catalog);
    SeedDemoSettings(catalog);
    SeedSystemMessages(connection);
    LookupRepository lookups(connection);
    SeedLookups(lookups);
    // The demo's work-order parameters, for the program that declares WOPMB.
    ParamRecordRepository records(connection, DeclaredTable("WOPMB"), ChangeAuthor { "", demo::kProgram, "demo seed" });
    // Must come before SeedDeclaredRecords. In the other order that pass would find WOPMB empty
    // and add its own record for each company, leaving DEMO01 with two records and DEMO03 with
    // three.
    SeedParamRecords(records);
    SeedDeclaredRecords(connection);
    transaction.Commit();
}

} // namespace appsv::storage
