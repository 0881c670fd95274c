#include "tools/pivotra/Command.h"

#include "appserver/server/InstalledServer.h"
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/Connection.h"
#include "appserver/storage/LoginFailureRepository.h"
#include "appserver/storage/TicketRepository.h"

#include <iostream>

namespace pivotra {
namespace {

// The password is read from standard input, never from the command line,
// so that it stays out of the process list and the shell history.
std::string PasswordFromStdin()
{
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return Console::FromTerminal(line);
}

int RunUser(const Arguments& args, Console& console);

// Disabling also revokes the user's login tickets, on every server of the
// database at once.
void DisableUser(appsv::storage::Connection& db, const std::string& userId)
{
    appsv::storage::Transaction transaction(db);
    appsv::storage::AccountRepository(db).SetActive(userId, false);
    appsv::storage::TicketRepository(db).RemoveUser(userId);
    transaction.Commit();
}

// `disable` or `unlock` of a user who exists.
int UnlockOrDisable(const std::string& action, const std::string& userId, Console& console)
{
    auto db = appsv::storage::Connection::Open(appsv::ReadInstalledServer().Database);
    if (!appsv::storage::AccountRepository(*db).FindUser(userId)) {
        console.Error("no user " + userId);
        return ExitFailure;
    }
    if (action == "disable") {
        DisableUser(*db, userId);
        console.Line("User " + userId + " disabled; his login tickets are revoked");
        return ExitOk;
    }
    const bool wasLocked = appsv::storage::LoginFailureRepository(*db).Unlock(userId);
    console.Line(wasLocked ? "User " + userId + " unlocked" : "User " + userId + " had no failed logins");
    return ExitOk;
}

const Command user{
    "user",
    "user add USER GROUP COMPANY... < password\n"
    "user passwd USER < password\n"
    "user disable USER\n"
    "user unlock USER",
    "add: creates the application server's user USER in the group GROUP (which\n"
    "gives him its rights) with access to the companies named; passwd: sets a new\n"
    "password; disable: makes USER inactive and revokes his login tickets on every\n"
    "server; unlock: lifts the lock-out after repeated failed logins. The password\n"
    "is the first line of standard input; only its salted Argon2id hash is stored.\n"
    "The database is the one PivotraS.ini names.",
    RunUser,
};

int RunUser(const Arguments& args, Console& console)
{
    if (args.size() == 2 && (args[0] == "disable" || args[0] == "unlock"))
        return UnlockOrDisable(args[0], Console::FromTerminal(args[1]), console);
    const bool add = !args.empty() && args[0] == "add";
    const bool passwd = !args.empty() && args[0] == "passwd";
    if ((!add && !passwd) || (add && args.size() < 4) || (passwd && args.size() != 2))
        return UsageError(user, console,
                          "user needs 'add USER GROUP COMPANY...', 'passwd USER', 'disable USER' or 'unlock USER'");
    const std::string userId = Console::FromTerminal(args[1]);
    auto db = appsv::storage::Connection::Open(appsv::ReadInstalledServer().Database);
    appsv::storage::AccountRepository accounts(*db);
    const std::string password = PasswordFromStdin();
    if (password.empty()) {
        console.Error("no password on standard input");
        return ExitFailure;
    }
    if (passwd) {
        if (!accounts.SetPassword(userId, password)) {
            console.Error("no user " + userId);
            return ExitFailure;
        }
        console.Line("Password of " + userId + " changed");
        return ExitOk;
    }
    const std::string group = Console::FromTerminal(args[2]);
    if (!accounts.FindGroup(group)) {
        console.Error("no group " + group);
        return ExitFailure;
    }
    if (accounts.FindUser(userId)) {
        console.Error("the user " + userId + " exists already");
        return ExitFailure;
    }
    for (std::size_t i = 3; i < args.size(); ++i)
        if (!accounts.FindCompany(Console::FromTerminal(args[i]))) {
            console.Error("no company " + Console::FromTerminal(args[i]));
            return ExitFailure;
        }
    appsv::storage::Transaction transaction(*db);
    accounts.AddUser({userId, userId, group, true}, password);
    for (std::size_t i = 3; i < args.size(); ++i)
        accounts.AddToCompany(userId, Console::FromTerminal(args[i]));
    transaction.Commit();
    console.Line("User " + userId + " added to group " + group);
    return ExitOk;
}

} // namespace

Command UserCommand()
{
    return user;
}

} // namespace pivotra
