/*
 * Serves what a client's menu program needs around a login: the login itself, the user's companies
 * and programs, messages, settings and a few narrow lookups. The constructor unpacks each call's
 * arguments and Invoke turns away calls that need a login. Login stores the user, company and
 * database that later calls are checked against, and puts the ticket's digest into the
 * connection's shared auth. Logout undoes all of that, after which the same object can log in
 * again.
 */
#include "appserver/server/HostServices.h"

#include "appserver/server/AppServer.h"
#include "appserver/server/LoginCodes.h"
#include "appserver/server/LookupAnswer.h"
#include "appserver/server/ProgramTitleQuery.h"
#include "appserver/server/VariantValues.h"
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/CatalogRepository.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"

namespace appsv {

// Without an auth given, the object makes its own, so m_auth can be used everywhere without a null
// test.
THostServices::THostServices(std::shared_ptr<ServerContext> context, ConnectionAuthRef auth)
    : m_context(std::move(context))
    , m_auth(auth ? std::move(auth) : std::make_shared<ConnectionAuth>())
{
    // UserID, CompanyID, password, var ticket
    DefineMethod("Login", 4, [this](Args& a) {
        // The fourth argument is passed on as a reference, because Login writes the new ticket
        // into the caller's variable.
        return plat::Variant(
            Login(a[0].Deref().AsString(), a[1].Deref().AsString(), a[2].Deref().AsString(), a[3].Deref()));
    });
    DefineMethod("UserCompanies", 2,
                 [this](Args& a) { return UserCompanies(a[0].Deref().AsString(), a[1].Deref().AsString()); });
    DefineMethod("Programs", 0, [this](Args&) { return Programs(); });
    DefineMethod("Logout", 0, [this](Args&) {
        Logout();
        return plat::Variant();
    });
    DefineMethod("GetMessage", 2, 3, [this](Args& a) {
        // The language may be left out; it then counts as empty, which selects the Gb text.
        return GetMessage(a[0].Deref().AsString(), a[1].Deref().AsString(),
                          a.size() > 2 ? a[2].Deref().AsString() : std::string());
    });
    // table, kind, var database, var keys, var row
    DefineMethod("CheckValue", 5, [this](Args& a) {
        // The database the caller names must be the session's own, and this is settled before
        // CheckValue looks at anything else.
        RequireCompanyDatabase(a[2].Deref().AsString());
        return plat::Variant(CheckValue(a[0].Deref().AsString(), a[1].Deref().AsString(), a[3].Deref(), a[4].Deref()));
    });
    DefineMethod("GetSysInfo", 1, [this](Args& a) { return GetSysInfo(a[0].Deref().AsString()); });
    // var name, var arguments, [CompanyID, DatabaseName]
    DefineMethod("GETCOUNTER", 3, [this](Args& a) {
        const plat::Variant& login = a[2].Deref();
        // The shape is tested before any element is read. Elements are then addressed from
        // LowBound, since the array need not start at 0.
        if (!login.IsArray() || login.DimCount() != 1 || login.Bounds(1).Count() != 2)
            throw plat::EOleError("GETCOUNTER: the third argument must be [CompanyID, DatabaseName]");
        if (login.At(login.LowBound(1)).AsString() != m_companyId)
            throw plat::EOleError("GETCOUNTER refused: the company is not the logged-in company");
        RequireCompanyDatabase(login.At(login.LowBound(1) + 1).AsString());
        return Counter(a[0].Deref().AsString(), a[1].Deref());
    });
    // table, window number, start key, limit
    DefineMethod("LookupRows", 4, [this](Args& a) {
        // The company comes from the session, not from the caller, so the arguments can't ask for
        // another company's rows.
        auto db = m_context.Get().Database();
        return LookupAnswer(*db, a[0].Deref().AsString(), a[1].Deref().AsString(), m_companyId,
                            a[2].Deref().AsString(), a[3].Deref().AsInt());
    });
}

// Three members work without a login: Login, GetMessage, and UserCompanies, which checks the
// password itself. A non-empty m_userId is what marks the session as logged in.
plat::Variant THostServices::Invoke(const std::string& member, plat::DispatchKind kind, std::vector<plat::Variant>& args)
{
    if (!plat::SameText(member, "Login") && !plat::SameText(member, "GetMessage")
        && !plat::SameText(member, "UserCompanies"))
        RequireLogin(!m_userId.empty(), member);
    return DispatchObject::Invoke(member, kind, args);
}

int THostServices::Login(const std::string& userId, const std::string& companyId, const std::string& password,
                         plat::Variant& ticket)
{
    // One login at a time: a second would replace the ticket digest while the first ticket was
    // still valid. The client has to call Logout first.
    if (!m_userId.empty())
        throw plat::EOleError("Login: this session is logged in already as " + m_userId);
    ServerContext& context = m_context.Get();
    int code = LoginAccepted;
    std::string database;
    // The password is checked before the company, so a caller without the right password can't
    // learn whether a company exists or who belongs to it.
    if (!context.Logins().Check(userId, password, m_auth->Peer)) {
        code = LoginUnknownUser;
    } else {
        auto db = context.Database();
        storage::AccountRepository accounts(*db);
        const auto company = accounts.FindCompany(companyId);
        if (!company || !accounts.IsInCompany(userId, companyId))
            code = LoginNotInCompany;
        else
            database = company->DatabaseName;
    }
    // A refusal is an answer, not an exception: the code goes back to the caller, while the
    // session and the ticket variable stay as they were.
    if (code != LoginAccepted) {
        context.Log("Host login refused (code " + std::to_string(code) + ", " + LoginCodeText(code) + "): user '"
                    + LogText(userId) + "' company '" + LogText(companyId) + "'");
        return code;
    }
    m_userId = userId;
    m_companyId = companyId;
    m_database = database;
    // The caller receives the ticket itself; the connection keeps just its digest, which is what
    // Logout later revokes.
    const std::string issued = context.Tickets().Issue({userId, companyId});
    m_auth->TicketDigest = TicketStore::Digest(issued);
    ticket = issued;
    return LoginAccepted;
}

// A wrong password and an unknown user both answer no company, so that the
// answer tells a guesser no more than a refused login does.
// The password goes through the same guarded check as "Login" (back-off
// and lock-out count these guesses too).
plat::Variant THostServices::UserCompanies(const std::string& userId, const std::string& password)
{
    ServerContext& context = m_context.Get();
    std::vector<plat::Variant> companies;
    // Refused before any company is read, with the same empty array that a user without companies
    // gets. The log line is what tells the two apart.
    if (!context.Logins().Check(userId, password, m_auth->Peer)) {
        context.Log("Company list refused: user '" + LogText(userId) + "'");
        return plat::Variant::ArrayOf(companies);
    }
    auto db = context.Database();
    storage::AccountRepository accounts(*db);
    for (const storage::Company& company : accounts.Companies())
        if (accounts.IsInCompany(userId, company.CompanyId))
            companies.push_back(TextList({company.CompanyId, company.Name}));
    return plat::Variant::ArrayOf(companies);
}

// The programs the session's user may run: the rights row that the program
// login ("Connect") asks for decides, so the menu offers nothing it refuses.
plat::Variant THostServices::Programs()
{
    auto db = m_context.Get().Database();
    storage::AccountRepository accounts(*db);
    std::vector<plat::Variant> programs;
    // Programs keep the order in which the catalog gives them; those without a rights row for this
    // user are left out.
    for (const storage::ProgramRow& program : storage::CatalogRepository(*db).Programs())
        if (accounts.RightsFor(m_userId, program.ProgramId))
            programs.push_back(TextList({program.ProgramId, program.Name, program.EnglishName}));
    return plat::Variant::ArrayOf(programs);
}

// The digest is needed for the revocation, so it is cleared only afterwards. Clearing it in the
// shared auth also takes it away from the connection's other objects, and the empty m_userId makes
// Invoke refuse further calls that need a login.
void THostServices::Logout()
{
    m_context.Get().Tickets().Revoke(m_auth->TicketDigest);
    m_auth->TicketDigest.clear();
    m_userId.clear();
    m_companyId.clear();
    m_database.clear();
}

// An unknown message gives an empty text, not an error. "ENG", "EN" and "437" select English; any
// other language gets the Gb text.
plat::Variant THostServices::GetMessage(const std::string& type, const std::string& code, const std::string& language)
{
    auto db = m_context.Get().Database();
    const auto message = storage::CatalogRepository(*db).FindMessage(type, code);
    if (!message)
        return plat::Variant(std::string());
    const bool english = plat::SameText(language, "ENG") || plat::SameText(language, "EN")
                         || plat::SameText(language, "437");
    return plat::Variant(english ? message->English : message->Gb);
}

// Throws unless the named database is the one Login found for the session's company, so callers
// can go on without testing a result.
void THostServices::RequireCompanyDatabase(const std::string& database)
{
    if (!plat::SameText(database, m_database))
        throw plat::EOleError("Refused: '" + LogText(database) + "' is not the database of the logged-in company");
}

// Answers true and fills row only when the program exists. Another table or kind, a malformed key
// array or an unknown program all answer false and leave row untouched.
bool THostServices::CheckValue(const std::string& table, const std::string& kind, const plat::Variant& keys,
                               plat::Variant& row)
{
    if (!plat::SameText(table, "ADMMB") || kind != "06")
        return false;
    if (!keys.IsArray() || keys.DimCount() != 1 || keys.Bounds(1).Count() < 1)
        return false;
    auto db = m_context.Get().Database();
    // The first key is turned to upper case before the lookup, so "ab01" finds the program "AB01".
    const auto program = storage::CatalogRepository(*db).FindProgram(plat::UpperCase(keys.At(keys.LowBound(1)).AsString()));
    if (!program)
        return false;
    row = TextList(program->Elements());
    return true;
}

plat::Variant THostServices::GetSysInfo(const std::string& companyId)
{
    if (companyId != m_companyId)
        throw plat::EOleError("GetSysInfo refused: the company is not the logged-in company");
    auto db = m_context.Get().Database();
    const auto settings = storage::CatalogRepository(*db).Settings(companyId);
    // Has to return here: with no settings the upper bound below would be -1.
    if (settings.empty())
        return {};
    // The first index picks name (0) or value (1), the second the setting. Three settings give the
    // bounds 0..1 and 0..2, with the third one's value at (1, 2).
    plat::Variant table = plat::Variant::CreateArray({{0, 1}, {0, static_cast<int>(settings.size()) - 1}});
    for (std::size_t i = 0; i < settings.size(); ++i) {
        table.At(0, static_cast<int>(i)) = settings[i].Name;
        table.At(1, static_cast<int>(i)) = settings[i].Value;
    }
    return table;
}

// Takes a statement in SQL form but never runs it: the text is parsed for a program ID, and the
// catalog answers for that program.
plat::Variant THostServices::Counter(const std::string& name, const plat::Variant& args)
{
    if (!plat::SameText(name, "SimpleSQL"))
        throw plat::EOleError("GETCOUNTER: unknown counter '" + LogText(name) + "'");
    // All four elements must be present, though the flag at the end is not read.
    if (!args.IsArray() || args.DimCount() != 1 || args.Bounds(1).Count() != 4)
        throw plat::EOleError("SimpleSQL: the arguments must be [statement, columns, database, flag]");
    const int low = args.LowBound(1);
    const std::string statement = args.At(low).AsString();
    const std::optional<std::string> programId = ParseProgramTitleQuery(statement);
    // Both the statement and its column list have to match the one known query. Anything else is
    // logged with the user and the statement, then refused.
    if (!programId || !plat::SameText(args.At(low + 1).AsString(), kProgramTitleColumns)) {
        m_context.Get().Log("SimpleSQL refused for user '" + LogText(m_userId) + "': " + LogText(statement));
        throw plat::EOleError("SimpleSQL refused: only the program-title query is served");
    }
    RequireCompanyDatabase(args.At(low + 2).AsString());
    auto db = m_context.Get().Database();
    const auto program = storage::CatalogRepository(*db).FindProgram(*programId);
    if (!program)
        return {};
    // The result is a list of rows, so the single program found is wrapped in an outer array of
    // one.
    return plat::Variant::ArrayOf({TextList(program->TitleColumns())});
}

} // namespace appsv
