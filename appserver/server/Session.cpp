/*
 * Logs a client in for one user, company and program and keeps what the login proved for the calls
 * that follow. Connect leaves the decision to Check, which stores the session's fields only after
 * its last test has passed, and logs a refusal. Since a login can outlive the account it rests on,
 * RequireActiveUser looks the user up again later, either at once or split into a question and its
 * answer.
 */
#include "appserver/server/Session.h"

#include "appserver/server/LoginCodes.h"
#include "appserver/server/ServerContext.h"
#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/CatalogRepository.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"

namespace appsv {

namespace {

bool IsText(const plat::Variant& v)
{
    return v.Type() == plat::VarType::String;
}

// An empty value is accepted as a flag too; neither flag's value is used in the checks.
bool IsFlag(const plat::Variant& v)
{
    return v.Type() == plat::VarType::Boolean || v.Type() == plat::VarType::Integer || v.IsClear();
}

} // namespace

// A refused login changes no field, so the client may try again on the same session; after an
// accepted one a second call raises.
int Session::Connect(ServerContext& context, const plat::Variant& login, const ConnectionAuth& auth)
{
    if (m_connected)
        throw plat::EOleError("Connect: this session is logged in already as " + m_userId
                              + "; open a new connection for another login");
    const int code = Check(context, login, auth);
    if (code != LoginAccepted) {
        const plat::Variant& v = login.Deref();
        // Looser than Check, which wants exactly the indexes 0 to 5: an array refused for its
        // length can still name its user in the log. Elements that aren't text, or can't be
        // reached, show as "?".
        const bool readable = v.IsArray() && v.DimCount() == 1 && v.LowBound(1) == 0 && v.HighBound(1) >= 3;
        auto element = [&](int i) { return readable && IsText(v.At(i)) ? LogText(v.At(i).AsString()) : std::string("?"); };
        context.Log("Login refused (code " + std::to_string(code) + ", " + LoginCodeText(code) + "): user '"
                    + element(1) + "' company '" + element(2) + "' program '" + element(0) + "'");
    }
    return code;
}

void Session::RequireActiveUser(storage::Connection& db) const
{
    storage::DeferredQuery asked = AskActiveUser(db);
    RequireActiveUser(asked);
}

storage::DeferredQuery Session::AskActiveUser(storage::Connection& db) const
{
    return storage::AccountRepository(db).AskUser(m_userId);
}

// Taking the answer uses up the question, so each check needs its own AskActiveUser before it.
void Session::RequireActiveUser(storage::DeferredQuery& asked) const
{
    const auto account = storage::AccountRepository::FoundUser(asked.Take());
    if (!account || !account->Active) {
        throw plat::EOleError("The session of " + m_userId + " has ended: the user is "
                              + (account ? "disabled" : "deleted"));
    }
}

// The order decides which code a login with several faults gets: form, ticket, user, company,
// database, program, run right. The form comes first because the later steps read the elements as
// text.
int Session::Check(ServerContext& context, const plat::Variant& login, const ConnectionAuth& auth)
{
    const plat::Variant& v = login.Deref();
    if (!v.IsArray() || v.DimCount() != 1 || v.LowBound(1) != 0 || v.HighBound(1) != 5)
        return LoginMalformed;
    for (int i = 0; i <= 3; ++i)
        if (!IsText(v.At(i)))
            return LoginMalformed;
    if (!IsFlag(v.At(4)) || !IsFlag(v.At(5)))
        return LoginMalformed;
    const std::string programId = plat::UpperCase(v.At(0).AsString());
    const std::string userId = v.At(1).AsString();
    const std::string companyId = v.At(2).AsString();
    const std::string database = v.At(3).AsString();

    if (context.RequireTicket()) {
        // The ticket must name the same user and company as the array, or a ticket of one user
        // would open a session for another. Both are compared exactly, including case.
        const auto ticket = context.Tickets().Find(auth.TicketDigest);
        if (!ticket || ticket->UserId != userId || ticket->CompanyId != companyId)
            return LoginNotAuthenticated;
    }

    auto db = context.Database();
    storage::AccountRepository accounts(*db);
    const auto user = accounts.FindUser(userId);
    // Unknown and disabled users get the same code, so the answer doesn't tell them apart.
    if (!user || !user->Active)
        return LoginUnknownUser;
    const auto company = accounts.FindCompany(companyId);
    if (!company || !accounts.IsInCompany(userId, companyId))
        return LoginNotInCompany;
    if (!plat::SameText(company->DatabaseName, database))
        return LoginUnknownDatabase;
    if (!storage::CatalogRepository(*db).FindProgram(programId))
        return LoginUnknownProgram;
    const auto rights = accounts.RightsFor(userId, programId);
    if (!rights)
        return LoginNoRunRight;

    // Groups A and B become 'A','B', the quoted form that MayModify searches.
    std::string groupList;
    for (const std::string& group : accounts.GroupsOf(userId))
        groupList += (groupList.empty() ? "'" : ",'") + group + "'";

    // From here on nothing is refused. Storing any field earlier would leave a half-filled session
    // behind a refused login.
    m_programId = programId;
    m_userId = userId;
    m_companyId = companyId;
    m_userGroup = user->GroupId;
    m_groupList = std::move(groupList);
    m_powerData = rights->PowerData;
    m_exPower = rights->ExPower;
    // The rights are decoded once here; later changes to the stored rights don't reach a running
    // session.
    m_rights = RecordRights(m_powerData);
    m_connected = true;
    return LoginAccepted;
}

std::string Session::SvrData() const
{
    if (!m_connected)
        return {};
    return "USER_GROUP=" + m_userGroup + "\r\nEX_POWER=" + m_exPower + "\r\nGROUP_LIST=" + m_groupList
           + "\r\nPOWER_DATA=" + m_powerData + "\r\n";
}

} // namespace appsv
