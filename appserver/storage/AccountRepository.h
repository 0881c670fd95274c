#pragma once

#include "appserver/storage/Connection.h"
#include "appserver/storage/PasswordHash.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace appsv::storage {

struct Company {
    std::string CompanyId;
    std::string Name;
    std::string DatabaseName; // the company database name the login names
};

struct UserGroup {
    std::string GroupId;
    std::string Name;
    bool IsAdmin = false;
};

struct UserAccount {
    std::string UserId;
    std::string Name;
    std::string GroupId; // the user's own group: session entry USER_GROUP, audit field USR_GROUP
    bool Active = true;
};

// What a password login checks: the account and its stored hash.
struct Credentials {
    UserAccount User;
    std::string PasswordHash;
};

enum class RightsSubject : char { User = 'U', Group = 'G' };

// The rights of one user or group for one program: POWER_DATA and EX_POWER as
// the session hands them to the client.
struct RightsRow {
    RightsSubject Subject = RightsSubject::User;
    std::string SubjectId;
    std::string ProgramId;
    std::string PowerData;
    std::string ExPower;
};

// The engine code of a failed RequireActive.
inline constexpr std::string_view kInactiveUserCode = "QV003";

// Companies, groups, users, memberships and rights.
class AccountRepository {
public:
    explicit AccountRepository(Connection& connection)
        : m_connection(connection)
    {
    }

    void AddCompany(const Company& company);
    std::optional<Company> FindCompany(std::string_view companyId);
    std::vector<Company> Companies();

    void AddGroup(const UserGroup& group);
    std::optional<UserGroup> FindGroup(std::string_view groupId);

    // The password is stored only as its salted hash; an empty one is refused
    // (StorageError Usage).
    void AddUser(const UserAccount& user, std::string_view password, HashCost cost = HashCost::Interactive);
    // False when there is no such user.
    bool SetPassword(std::string_view userId, std::string_view password, HashCost cost = HashCost::Interactive);
    bool SetActive(std::string_view userId, bool active);
    std::optional<UserAccount> FindUser(std::string_view userId);
    // FindUser's query sent ahead (see Connection::QueryDeferred), and its answer read.
    DeferredQuery AskUser(std::string_view userId);
    static std::optional<UserAccount> FoundUser(const Result& answer);
    // A check that fails the open transaction, with StorageError (RowCount,
    // kInactiveUserCode) at the latest at its commit, unless the user exists
    // and is active; see Connection::ExpectOneRow.
    void RequireActive(std::string_view userId);
    std::optional<Credentials> FindCredentials(std::string_view userId);
    std::vector<UserAccount> Users();
    // Removes the user with his memberships and own rights rows; his change
    // history stays (it names him by ID). False when there is no such user.
    bool DeleteUser(std::string_view userId);
    // The user when the password matches and the account is active. An
    // unknown user is checked against the decoy hash, so timing tells
    // nothing. The server checks passwords itself, without holding a
    // connection while the hash runs; this is for tools.
    std::optional<UserAccount> Authenticate(std::string_view userId, std::string_view password);

    // The hash an unknown user's password is checked against: made once for
    // the database at the users' cost, so that every server reads it
    // instead of computing it. Empty when none is stored.
    std::string DecoyHash();
    void SetDecoyHash(std::string_view hash);

    void AddToCompany(std::string_view userId, std::string_view companyId);
    bool IsInCompany(std::string_view userId, std::string_view companyId);
    bool RemoveFromCompany(std::string_view userId, std::string_view companyId);
    std::vector<std::string> CompaniesOf(std::string_view userId);
    // Extra groups beside the user's own.
    void AddToGroup(std::string_view userId, std::string_view groupId);
    // The user's own group first, then the extra groups by name.
    std::vector<std::string> GroupsOf(std::string_view userId);

    // Creates or replaces the rights of a user or group for a program.
    void SetRights(const RightsRow& rights);
    // The user's own rights row for the program, else that of the user's own
    // group, else none.
    std::optional<RightsRow> RightsFor(std::string_view userId, std::string_view programId);
    // False when the subject had no rights row for the program.
    bool RemoveRights(RightsSubject subject, std::string_view subjectId, std::string_view programId);

private:
    Connection& m_connection;
};

} // namespace appsv::storage
