/*
 * Manages the accounts, company access and program rights held in the installed database. RunUser
 * checks the subcommand and its number of words against kShapes, opens the database and passes
 * control to one function per subcommand. These functions work through the storage repositories on
 * that one connection, and those that change several records do so in a transaction. Wrong usage
 * is raised as UsageProblem, and a request the data does not allow as CommandFailure; nothing here
 * catches them.
 */
#include "tools/pivotra/Command.h"

#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/CatalogRepository.h"
#include "appserver/storage/LoginFailureRepository.h"
#include "appserver/storage/TicketRepository.h"
#include "tools/pivotra/CommandLine.h"
#include "tools/pivotra/InputChecks.h"
#include "tools/pivotra/InstalledDatabase.h"
#include "tools/pivotra/PasswordInput.h"

#include <map>

namespace pivotra {
namespace {

using appsv::storage::AccountRepository;
using appsv::storage::Connection;

// Declared ahead because the command record below points to it.
int RunUser(const Arguments& args, Console& console);

const Command user{
    "user",
    "user list\n"
    "user add USER GROUP COMPANY... [--name NAME]\n"
    "user passwd USER\n"
    "user disable|enable|delete|unlock USER\n"
    "user grant USER COMPANY PROGRAM RIGHTS\n"
    "user revoke USER COMPANY [PROGRAM]",
    "The application server's users, in the database PivotraS.ini names.\n"
    "list: every user with his name, own group, state and companies.\n"
    "add: a new user in the group GROUP (which gives him its rights) with access\n"
    "to the companies named; passwd: a new password. The password is typed twice\n"
    "without echo, or read as the first line of standard input when that is not a\n"
    "terminal; only its salted Argon2id hash is stored.\n"
    "disable: the user can no longer log in, his login tickets are revoked on every\n"
    "server, and his open sessions end at their next fetch or save; enable undoes it. delete: removes the user, his company\n"
    "access and own rights; the change history keeps naming him. unlock: lifts a\n"
    "lock-out after failed logins.\n"
    "grant: gives the user access to COMPANY and his own rights for PROGRAM\n"
    "(RIGHTS like ,Y,N,YYYYYYYYYYYY,YYYYYYY,YYYYYYY: run, rights by creator, twelve\n"
    "own-record letters Y/N/R, seven group-record and seven other-record Y/N).\n"
    "revoke: with PROGRAM removes his own rights for it (his group's apply again),\n"
    "without it his access to COMPANY.",
    RunUser,
};

// Turns a typed word into system text and puts it through CheckId before it is used as an ID. The
// index must exist: kShapes guarantees that for the fixed words, and at() raises otherwise.
std::string Word(const Arguments& words, std::size_t index, std::string_view what)
{
    const std::string text = Console::FromTerminal(words.at(index));
    CheckId(what, text);
    return text;
}

void RequireUser(AccountRepository& accounts, const std::string& userId)
{
    if (!accounts.FindUser(userId))
        throw CommandFailure{"no such user " + userId};
}

void RequireCompany(AccountRepository& accounts, const std::string& companyId)
{
    if (!accounts.FindCompany(companyId))
        throw CommandFailure{"no such company " + companyId};
}

// Prints one line per user with five fields separated by tabs; the companies share the last field,
// joined by commas, and it is empty for a user without any. The companies are asked for user by
// user.
int ListUsers(Connection& db, Console& console)
{
    AccountRepository accounts(db);
    for (const auto& account : accounts.Users()) {
        std::string companies;
        for (const std::string& company : accounts.CompaniesOf(account.UserId))
            companies += (companies.empty() ? "" : ",") + company;
        console.Line(account.UserId + "\t" + account.Name + "\t" + account.GroupId + "\t"
                     + (account.Active ? "active" : "disabled") + "\t" + companies);
    }
    return ExitOk;
}

// Checks group, user and companies before asking for a password, so that a mistyped ID is reported
// before anything has to be typed twice.
int Add(Connection& db, const Arguments& words, const CommandLine& line, Console& console)
{
    const std::string userId = Word(words, 1, "user ID");
    const std::string group = Word(words, 2, "group ID");
    std::vector<std::string> companies;
    // Words 0 to 2 are the subcommand, user and group; each further word is a company.
    for (std::size_t i = 3; i < words.size(); ++i)
        companies.push_back(Word(words, i, "company ID"));
    AccountRepository accounts(db);
    if (!accounts.FindGroup(group))
        throw CommandFailure{"no such group " + group};
    if (accounts.FindUser(userId))
        throw CommandFailure{"the user " + userId + " exists already"};
    for (const std::string& company : companies)
        RequireCompany(accounts, company);
    // Without --name the user ID serves as the name. The fallback is the word as typed, because
    // FromTerminal converts whichever of the two is chosen.
    const std::string name = Console::FromTerminal(line.Value("--name").value_or(words[1]));
    const std::string password = ReadNewPassword(userId);
    // Opened only after the password is read, so no transaction stays open while someone types.
    // Commit is reached only when the user and each company entry have been added.
    appsv::storage::Transaction transaction(db);
    accounts.AddUser({userId, name, group, true}, password);
    for (const std::string& company : companies)
        accounts.AddToCompany(userId, company);
    transaction.Commit();
    console.Line("User " + userId + " added to group " + group);
    return ExitOk;
}

int Passwd(Connection& db, const std::string& userId, Console& console)
{
    AccountRepository accounts(db);
    // Comes before the prompt, so an unknown user is refused without asking for a password.
    RequireUser(accounts, userId);
    accounts.SetPassword(userId, ReadNewPassword(userId));
    console.Line("Password of " + userId + " changed");
    return ExitOk;
}

// Serves both disable and enable. Enabling does not bring revoked tickets back, so the user has to
// log in again.
int SetActive(Connection& db, const std::string& userId, bool active, Console& console)
{
    appsv::storage::Transaction transaction(db);
    // The update itself tells whether the user exists, so no separate look-up is made. The ticket
    // removal shares its transaction, and the two are committed together.
    if (!AccountRepository(db).SetActive(userId, active))
        throw CommandFailure{"no such user " + userId};
    // Disabling revokes his login tickets on every server of the database.
    if (!active)
        appsv::storage::TicketRepository(db).RemoveUser(userId);
    transaction.Commit();
    console.Line("User " + userId + (active ? " enabled" : " disabled; his open sessions end at their next call"));
    return ExitOk;
}

int Delete(Connection& db, const std::string& userId, Console& console)
{
    // A false answer means that there was no such user to delete.
    if (!AccountRepository(db).DeleteUser(userId))
        throw CommandFailure{"no such user " + userId};
    console.Line("User " + userId + " deleted; his change history is kept");
    return ExitOk;
}

int Unlock(Connection& db, const std::string& userId, Console& console)
{
    AccountRepository accounts(db);
    // Without this check a mistyped ID would be reported as a user who had no failed logins.
    RequireUser(accounts, userId);
    const bool hadFailures = appsv::storage::LoginFailureRepository(db).Unlock(userId);
    console.Line("User " + userId + (hadFailures ? " unlocked" : " had no failed logins"));
    return ExitOk;
}

void RequireProgram(Connection& db, const std::string& programId)
{
    if (!appsv::storage::CatalogRepository(db).FindProgram(programId))
        throw CommandFailure{"no such program " + programId};
}

// Gives company access and program rights in one step. The rights record names the user and the
// program but no company; COMPANY only decides which access is added.
int Grant(Connection& db, const Arguments& words, Console& console)
{
    const std::string userId = Word(words, 1, "user ID");
    const std::string company = Word(words, 2, "company ID");
    const std::string program = Word(words, 3, "program ID");
    // Taken as typed, without the conversion that Word makes for IDs; CheckRights judges its form
    // before the database is asked.
    const std::string rights = words[4];
    CheckRights(rights);
    AccountRepository accounts(db);
    RequireUser(accounts, userId);
    RequireCompany(accounts, company);
    RequireProgram(db, program);
    appsv::storage::Transaction transaction(db);
    // A user who has access already keeps it, and only his rights are set.
    if (!accounts.IsInCompany(userId, company))
        accounts.AddToCompany(userId, company);
    accounts.SetRights({appsv::storage::RightsSubject::User, userId, program, rights, ""});
    transaction.Commit();
    console.Line("User " + userId + " may use " + program + " in " + company + " with rights " + rights);
    return ExitOk;
}

// Removes one of two things, depending on the number of words: own rights for a program, or access
// to a company. Either way the user and the company must exist, and finding nothing to remove is a
// failure.
int Revoke(Connection& db, const Arguments& words, Console& console)
{
    const std::string userId = Word(words, 1, "user ID");
    const std::string company = Word(words, 2, "company ID");
    AccountRepository accounts(db);
    RequireUser(accounts, userId);
    RequireCompany(accounts, company);
    // Four words mean that PROGRAM was given. It is not looked up in the catalog as in Grant, so
    // rights for a program no longer listed there can still be removed. The company plays no part
    // in the removal itself.
    if (words.size() == 4) {
        const std::string program = Word(words, 3, "program ID");
        if (!accounts.RemoveRights(appsv::storage::RightsSubject::User, userId, program))
            throw CommandFailure{"the user " + userId + " has no rights of his own for " + program};
        console.Line("Own rights of " + userId + " for " + program + " removed");
        return ExitOk;
    }
    if (!accounts.RemoveFromCompany(userId, company))
        throw CommandFailure{"the user " + userId + " has no access to " + company};
    console.Line("User " + userId + " may no longer use " + company);
    return ExitOk;
}

// The number of words (subcommand included) each subcommand takes: least, most.
const std::map<std::string, std::pair<std::size_t, std::size_t>, std::less<>> kShapes{
    {"list", {1, 1}},    {"add", {4, 99}},    {"passwd", {2, 2}}, {"disable", {2, 2}}, {"enable", {2, 2}},
    {"delete", {2, 2}},  {"unlock", {2, 2}},  {"grant", {5, 5}},  {"revoke", {3, 4}},
};

// Settles the shape of the command line before opening the database, so wrong usage is reported
// even where no installation can be reached.
int RunUser(const Arguments& args, Console& console)
{
    const CommandLine line(args, {"--name"});
    // A reference into line, which therefore has to outlive the calls below.
    const Arguments& words = line.Words();
    const auto shape = words.empty() ? kShapes.end() : kShapes.find(words[0]);
    if (shape == kShapes.end())
        throw UsageProblem{words.empty() ? "user needs a subcommand" : "unknown subcommand user " + words[0]};
    if (words.size() < shape->second.first || words.size() > shape->second.second)
        throw UsageProblem{"wrong number of arguments for user " + words[0]};
    if (line.Value("--name") && words[0] != "add")
        throw UsageProblem{"--name belongs to user add"};
    const std::string& sub = words[0];
    // Only subcommands whose single argument is a user are read here; add, grant and revoke read
    // their own words, and list has none.
    const std::string userId = words.size() > 1 && sub != "add" && sub != "grant" && sub != "revoke"
        ? Word(words, 1, "user ID")
        : std::string();
    auto db = OpenInstalledDatabase();
    if (sub == "list")
        return ListUsers(*db, console);
    if (sub == "add")
        return Add(*db, words, line, console);
    if (sub == "passwd")
        return Passwd(*db, userId, console);
    if (sub == "disable" || sub == "enable")
        return SetActive(*db, userId, sub == "enable", console);
    if (sub == "delete")
        return Delete(*db, userId, console);
    if (sub == "unlock")
        return Unlock(*db, userId, console);
    if (sub == "grant")
        return Grant(*db, words, console);
    // kShapes admitted the subcommand and the others are handled above, so only revoke is left. A
    // new entry in kShapes needs its own branch before this line.
    return Revoke(*db, words, console);
}

} // namespace

Command UserCommand()
{
    return user;
}

} // namespace pivotra
