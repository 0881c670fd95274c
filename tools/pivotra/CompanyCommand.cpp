/*
 * Lists the companies of the installed database or adds a new one. RunCompany settles the form of
 * the command line before it opens the database, then hands the open connection to ListCompanies
 * or Add. Add checks its arguments first, then looks for clashes with existing companies, and only
 * then writes, inside one transaction. Wrong arguments leave as UsageProblem and clashes as
 * CommandFailure.
 */
#include "tools/pivotra/Command.h"

#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/CatalogRepository.h"
#include "appserver/storage/Seed.h"
#include "tools/pivotra/CommandLine.h"
#include "tools/pivotra/InputChecks.h"
#include "tools/pivotra/InstalledDatabase.h"

namespace pivotra {
namespace {

using appsv::storage::AccountRepository;

// As COMPANY.DB_NAME holds it.
constexpr std::size_t kDatabaseNameBytes = 40;

// Declared ahead because the command table below stores its address.
int RunCompany(const Arguments& args, Console& console);

const Command company{
    "company",
    "company list\n"
    "company add COMPANY NAME [--db DATABASE]",
    "list: every company with its name and the company database name a login\n"
    "names. add: a new company (ID of at most 10 bytes) with its name, its\n"
    "database name (default COMPANY followed by DB) and the system settings a\n"
    "company starts with; the members of administrator groups may use it at once,\n"
    "others are given it with pivotra user grant.",
    RunCompany,
};

int ListCompanies(appsv::storage::Connection& db, Console& console)
{
    for (const auto& c : AccountRepository(db).Companies())
        console.Line(c.CompanyId + "\t" + c.Name + "\t" + c.DatabaseName);
    return ExitOk;
}

// Relies on RunCompany having made sure that there are exactly three words: `add`, the ID and the
// name.
int Add(appsv::storage::Connection& db, const CommandLine& line, Console& console)
{
    const std::string id = Console::FromTerminal(line.Words()[1]);
    CheckId("company ID", id);
    const std::string name = Console::FromTerminal(line.Words()[2]);
    if (name.empty() || name.size() > 60)
        throw UsageProblem{"company name must be 1 to 60 bytes"};
    // The default is put together from the ID as typed and converted as a whole: ACME gives
    // ACMEDB. Length is checked after conversion, since the limit counts bytes of the code page,
    // not UTF-8.
    const std::string database = Console::FromTerminal(line.Value("--db").value_or(line.Words()[1] + "DB"));
    if (database.empty() || database.size() > kDatabaseNameBytes)
        throw UsageProblem{"database name must be 1 to " + std::to_string(kDatabaseNameBytes) + " bytes"};
    AccountRepository accounts(db);
    if (accounts.FindCompany(id))
        throw CommandFailure{"the company " + id + " exists already"};
    // A login names the database, so two companies may not share one. The comparison is exact,
    // byte by byte.
    for (const auto& c : accounts.Companies())
        if (c.DatabaseName == database)
            throw CommandFailure{"the database name " + database + " is the company " + c.CompanyId + "'s already"};
    // The company, its settings and its memberships belong together: Commit comes only after all
    // three are written.
    appsv::storage::Transaction transaction(db);
    accounts.AddCompany({id, name, database});
    appsv::storage::CatalogRepository catalog(db);
    appsv::storage::SeedCompanySettings(catalog, {id, name});
    for (const auto& user : accounts.Users()) {
        // A user whose group is not found is passed over, as is one whose group is not an
        // administrators' group.
        const auto group = accounts.FindGroup(user.GroupId);
        if (group && group->IsAdmin)
            accounts.AddToCompany(user.UserId, id);
    }
    transaction.Commit();
    console.Line("Company " + id + " added (database name " + database + ")");
    return ExitOk;
}

int RunCompany(const Arguments& args, Console& console)
{
    const CommandLine line(args, {"--db"});
    const Arguments& words = line.Words();
    const bool list = !words.empty() && words[0] == "list";
    const bool add = !words.empty() && words[0] == "add";
    if (!list && !add)
        throw UsageProblem{words.empty() ? "company needs a subcommand" : "unknown subcommand company " + words[0]};
    // `list` takes no further word and no --db, which would otherwise be ignored silently.
    if ((list && (words.size() != 1 || line.Value("--db"))) || (add && words.size() != 3))
        throw UsageProblem{"wrong arguments for company " + words[0]};
    auto db = OpenInstalledDatabase();
    return list ? ListCompanies(*db, console) : Add(*db, line, console);
}

} // namespace

Command CompanyCommand()
{
    return company;
}

} // namespace pivotra
