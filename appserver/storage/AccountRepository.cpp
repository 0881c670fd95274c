/*
 * Keeps companies, groups, users, memberships and rights in the database through the one
 * Connection it is given. Lookups of a single row give nullopt when nothing matches, and the
 * changes that return bool compare the affected row count with 1. Rows become structs through
 * UserFrom and RightsFrom, which read columns by name, so each SELECT feeding them must list the
 * columns they use. A user query can be run at once (FindUser) or sent ahead (AskUser), and
 * FoundUser reads either answer.
 */
#include "appserver/storage/AccountRepository.h"

#include "appserver/storage/StorageError.h"

namespace appsv::storage {

namespace {

// Writes flags the way the readers here test them: they compare with "Y", so any other stored text
// reads as false.
const char* YesNo(bool value)
{
    return value ? "Y" : "N";
}

// Shared by FindUser and AskUser, so that FoundUser can read both answers; it must keep selecting
// the four columns UserFrom reads.
constexpr Sql kFindUser = "SELECT USER_ID, NAME, GROUP_ID, ACTIVE FROM USERS WHERE USER_ID = ?";

UserAccount UserFrom(const Row& row)
{
    return { row.Text("USER_ID"), row.Text("NAME"), row.Text("GROUP_ID"), row.Text("ACTIVE") == "Y" };
}

std::optional<RightsRow> RightsFrom(const Result& result)
{
    if (result.Rows.empty())
        return std::nullopt;
    const Row& row = result.Rows.front();
    // The enumerators of RightsSubject are the stored letters themselves, so 'U' casts straight to
    // User and 'G' to Group. The at(0) throws on an empty text instead of reading past it.
    return RightsRow { static_cast<RightsSubject>(row.Text("SUBJECT_KIND").at(0)), row.Text("SUBJECT_ID"),
        row.Text("PROGRAM_ID"), row.Text("POWER_DATA"), row.Text("EX_POWER") };
}

// AddUser and SetPassword call this first, so an empty password is refused before a hash is
// computed or a statement is sent.
void RequirePassword(std::string_view password)
{
    if (password.empty())
        throw StorageError(StorageErrorKind::Usage, "an empty password is not accepted");
}

} // namespace

void AccountRepository::AddCompany(const Company& company)
{
    // There is no ON CONFLICT clause here, unlike in SetRights, so an existing company is not
    // overwritten.
    m_connection.Execute("INSERT INTO COMPANY (COMPANY_ID, NAME, DB_NAME) VALUES (?, ?, ?)",
        { company.CompanyId, company.Name, company.DatabaseName });
}

std::optional<Company> AccountRepository::FindCompany(std::string_view companyId)
{
    Result result = m_connection.Query("SELECT COMPANY_ID, NAME, DB_NAME FROM COMPANY WHERE COMPANY_ID = ?", { companyId });
    if (result.Rows.empty())
        return std::nullopt;
    const Row& row = result.Rows.front();
    return Company { row.Text("COMPANY_ID"), row.Text("NAME"), row.Text("DB_NAME") };
}

std::vector<Company> AccountRepository::Companies()
{
    std::vector<Company> companies;
    // Rows is a data member of the temporary Result, so the loop's reference keeps the whole
    // Result alive until the loop ends.
    for (const Row& row : m_connection.Query("SELECT COMPANY_ID, NAME, DB_NAME FROM COMPANY ORDER BY COMPANY_ID").Rows)
        companies.push_back({ row.Text("COMPANY_ID"), row.Text("NAME"), row.Text("DB_NAME") });
    return companies;
}

void AccountRepository::AddGroup(const UserGroup& group)
{
    m_connection.Execute("INSERT INTO USERGROUP (GROUP_ID, NAME, IS_ADMIN) VALUES (?, ?, ?)",
        { group.GroupId, group.Name, YesNo(group.IsAdmin) });
}

std::optional<UserGroup> AccountRepository::FindGroup(std::string_view groupId)
{
    Result result = m_connection.Query("SELECT GROUP_ID, NAME, IS_ADMIN FROM USERGROUP WHERE GROUP_ID = ?", { groupId });
    if (result.Rows.empty())
        return std::nullopt;
    const Row& row = result.Rows.front();
    return UserGroup { row.Text("GROUP_ID"), row.Text("NAME"), row.Text("IS_ADMIN") == "Y" };
}

void AccountRepository::AddUser(const UserAccount& user, std::string_view password, HashCost cost)
{
    RequirePassword(password);
    m_connection.Execute("INSERT INTO USERS (USER_ID, NAME, GROUP_ID, PASSWORD_HASH, ACTIVE) VALUES (?, ?, ?, ?, ?)",
        { user.UserId, user.Name, user.GroupId, HashPassword(password, cost), YesNo(user.Active) });
}

bool AccountRepository::SetPassword(std::string_view userId, std::string_view password, HashCost cost)
{
    RequirePassword(password);
    return m_connection.Execute("UPDATE USERS SET PASSWORD_HASH = ? WHERE USER_ID = ?",
               { HashPassword(password, cost), userId })
        == 1;
}

bool AccountRepository::SetActive(std::string_view userId, bool active)
{
    return m_connection.Execute("UPDATE USERS SET ACTIVE = ? WHERE USER_ID = ?", { YesNo(active), userId }) == 1;
}

std::optional<UserAccount> AccountRepository::FindUser(std::string_view userId)
{
    return FoundUser(m_connection.Query(kFindUser, { userId }));
}

DeferredQuery AccountRepository::AskUser(std::string_view userId)
{
    return m_connection.QueryDeferred(kFindUser, { userId });
}

void AccountRepository::RequireActive(std::string_view userId)
{
    // A missing user and an inactive one both give no row, so both fail with the same code and the
    // caller cannot tell them apart.
    m_connection.ExpectOneRow("SELECT 1 FROM USERS WHERE USER_ID = ? AND ACTIVE = ?", { userId, YesNo(true) },
        kInactiveUserCode);
}

std::optional<UserAccount> AccountRepository::FoundUser(const Result& answer)
{
    if (answer.Rows.empty())
        return std::nullopt;
    return UserFrom(answer.Rows.front());
}

std::vector<UserAccount> AccountRepository::Users()
{
    std::vector<UserAccount> users;
    for (const Row& row : m_connection.Query("SELECT USER_ID, NAME, GROUP_ID, ACTIVE FROM USERS ORDER BY USER_ID").Rows)
        users.push_back(UserFrom(row));
    return users;
}

// Both deletes run in one transaction, and Commit is reached only when neither has thrown. For an
// unknown ID it still commits, so rights rows left under that ID are removed although the result
// is false.
bool AccountRepository::DeleteUser(std::string_view userId)
{
    Transaction transaction(m_connection);
    // The kind 'U' in the condition spares the rights of a group that has the same ID as the user.
    m_connection.Execute("DELETE FROM RIGHTS WHERE SUBJECT_KIND = 'U' AND SUBJECT_ID = ?", { userId });
    const bool deleted = m_connection.Execute("DELETE FROM USERS WHERE USER_ID = ?", { userId }) == 1;
    transaction.Commit();
    return deleted;
}

std::optional<Credentials> AccountRepository::FindCredentials(std::string_view userId)
{
    Result result = m_connection.Query(
        "SELECT USER_ID, NAME, GROUP_ID, ACTIVE, PASSWORD_HASH FROM USERS WHERE USER_ID = ?", { userId });
    if (result.Rows.empty())
        return std::nullopt;
    const Row& row = result.Rows.front();
    return Credentials { UserFrom(row), row.Text("PASSWORD_HASH") };
}

// Gives the same nullopt for an unknown user, a wrong password and an inactive account, so the
// caller learns no reason.
std::optional<UserAccount> AccountRepository::Authenticate(std::string_view userId, std::string_view password)
{
    const std::optional<Credentials> found = FindCredentials(userId);
    if (!found) {
        // Run for the time it takes; the result is dropped, so even a password matching the decoy
        // hash logs nobody in.
        VerifyPassword(DecoyHash(), password);
        return std::nullopt;
    }
    // The password is verified before Active is looked at. With the operands swapped, an inactive
    // account would skip the hash and answer faster than an active one.
    if (!VerifyPassword(found->PasswordHash, password) || !found->User.Active)
        return std::nullopt;
    return found->User;
}

std::string AccountRepository::DecoyHash()
{
    Result result = m_connection.Query("SELECT VALUE FROM AUTH_SETTING WHERE NAME = 'DECOY_HASH'");
    return result.Rows.empty() ? std::string() : result.Rows.front().Text("VALUE");
}

void AccountRepository::SetDecoyHash(std::string_view hash)
{
    // NAME is the conflict key, so a second call replaces the stored hash and DecoyHash finds a
    // single row.
    m_connection.Execute("INSERT INTO AUTH_SETTING (NAME, VALUE) VALUES ('DECOY_HASH', ?)"
                         " ON CONFLICT (NAME) DO UPDATE SET VALUE = excluded.VALUE",
        { hash });
}

void AccountRepository::AddToCompany(std::string_view userId, std::string_view companyId)
{
    m_connection.Execute("INSERT INTO USER_COMPANY (USER_ID, COMPANY_ID) VALUES (?, ?)", { userId, companyId });
}

bool AccountRepository::IsInCompany(std::string_view userId, std::string_view companyId)
{
    return !m_connection
                .Query("SELECT 1 FROM USER_COMPANY WHERE USER_ID = ? AND COMPANY_ID = ?", { userId, companyId })
                .Rows.empty();
}

bool AccountRepository::RemoveFromCompany(std::string_view userId, std::string_view companyId)
{
    return m_connection.Execute("DELETE FROM USER_COMPANY WHERE USER_ID = ? AND COMPANY_ID = ?", { userId, companyId })
        == 1;
}

std::vector<std::string> AccountRepository::CompaniesOf(std::string_view userId)
{
    std::vector<std::string> companies;
    for (const Row& row :
        m_connection.Query("SELECT COMPANY_ID FROM USER_COMPANY WHERE USER_ID = ? ORDER BY COMPANY_ID", { userId }).Rows)
        companies.push_back(row.Text("COMPANY_ID"));
    return companies;
}

void AccountRepository::AddToGroup(std::string_view userId, std::string_view groupId)
{
    // This leaves USERS.GROUP_ID alone, and RightsFor does not read GROUP_MEMBER, so an extra
    // group brings no rights through RightsFor.
    m_connection.Execute("INSERT INTO GROUP_MEMBER (USER_ID, GROUP_ID) VALUES (?, ?)", { userId, groupId });
}

// Reads the user first, because the own group is in USERS and not among the extra groups. An
// unknown user gives an empty list, while a known one gives at least one entry.
std::vector<std::string> AccountRepository::GroupsOf(std::string_view userId)
{
    std::vector<std::string> groups;
    std::optional<UserAccount> user = FindUser(userId);
    if (!user)
        return groups;
    groups.push_back(user->GroupId);
    // The own group is excluded because it is already in the list. A user of group SALES with
    // member rows ADMIN and SALES gets SALES, ADMIN, without SALES twice.
    Result extra = m_connection.Query(
        "SELECT GROUP_ID FROM GROUP_MEMBER WHERE USER_ID = ? AND GROUP_ID <> ? ORDER BY GROUP_ID", { userId, user->GroupId });
    for (const Row& row : extra.Rows)
        groups.push_back(row.Text("GROUP_ID"));
    return groups;
}

// Subject kind, subject ID and program together are the key, so a user and a group with equal IDs
// keep separate rows. On a conflict both POWER_DATA and EX_POWER are replaced, so the caller must
// pass the two together, even to change one.
void AccountRepository::SetRights(const RightsRow& rights)
{
    std::string kind(1, static_cast<char>(rights.Subject));
    m_connection.Execute("INSERT INTO RIGHTS (SUBJECT_KIND, SUBJECT_ID, PROGRAM_ID, POWER_DATA, EX_POWER)"
                         " VALUES (?, ?, ?, ?, ?)"
                         " ON CONFLICT (SUBJECT_KIND, SUBJECT_ID, PROGRAM_ID)"
                         " DO UPDATE SET POWER_DATA = excluded.POWER_DATA, EX_POWER = excluded.EX_POWER",
        { kind, rights.SubjectId, rights.ProgramId, rights.PowerData, rights.ExPower });
}

bool AccountRepository::RemoveRights(RightsSubject subject, std::string_view subjectId, std::string_view programId)
{
    return m_connection.Execute("DELETE FROM RIGHTS WHERE SUBJECT_KIND = ? AND SUBJECT_ID = ? AND PROGRAM_ID = ?",
               { std::string(1, static_cast<char>(subject)), subjectId, programId })
        == 1;
}

// One query fetches both candidate rows, with the join to USERS supplying the user's group. An
// unknown user therefore gets nothing, even if rights rows exist under that ID. LIMIT 1 keeps a
// single row and nothing is merged: when the user has a row with an empty EX_POWER, the group's
// EX_POWER is not used in its place.
std::optional<RightsRow> AccountRepository::RightsFor(std::string_view userId, std::string_view programId)
{
    // The user's own row sorts before the group's ('U' > 'G', hence DESC).
    Result result = m_connection.Query(
        "SELECT R.SUBJECT_KIND, R.SUBJECT_ID, R.PROGRAM_ID, R.POWER_DATA, R.EX_POWER"
        " FROM RIGHTS R JOIN USERS U ON U.USER_ID = ?"
        " WHERE R.PROGRAM_ID = ? AND ((R.SUBJECT_KIND = 'U' AND R.SUBJECT_ID = U.USER_ID)"
        " OR (R.SUBJECT_KIND = 'G' AND R.SUBJECT_ID = U.GROUP_ID))"
        " ORDER BY R.SUBJECT_KIND DESC LIMIT 1",
        { userId, programId });
    return RightsFrom(result);
}

} // namespace appsv::storage
