#pragma once

#include "appserver/server/RecordRights.h"
#include "appserver/server/ConnectionAuth.h"
#include "platform/core/Variant.h"

#include <optional>
#include <string>

namespace appsv {

class ServerContext;
namespace storage {
class Connection;
class DeferredQuery;
}

// The login of one server object: who, for which company and program, and
// the session data "SvrData" answers. Logged in at most once.
class Session {
public:
    // Checks the six-element login array [program, user, company, database,
    // ConnectOption, program flag] and answers a LoginCode; only
    // LoginAccepted logs the session in. `auth` holds the connection's
    // login ticket (TCP), checked when the context requires one.
    // Raises plat::EOleError when the session is logged in already.
    int Connect(ServerContext& context, const plat::Variant& login, const ConnectionAuth& auth);

    bool Connected() const { return m_connected; }
    const std::string& ProgramId() const { return m_programId; }
    const std::string& UserId() const { return m_userId; }
    const std::string& CompanyId() const { return m_companyId; }
    const std::string& UserGroup() const { return m_userGroup; }
    const std::string& GroupList() const { return m_groupList; }
    const RecordRights& Rights() const { return m_rights; }

    // Ends a session whose user was disabled or deleted since the login:
    // raises plat::EOleError. The providers ask before every fetch and apply.
    void RequireActiveUser(storage::Connection& db) const;
    // The same check in two steps, so that its query can travel with the
    // statements that follow it in a transaction.
    storage::DeferredQuery AskActiveUser(storage::Connection& db) const;
    void RequireActiveUser(storage::DeferredQuery& asked) const;

    // USER_GROUP, EX_POWER, GROUP_LIST and POWER_DATA as name=value lines;
    // empty before a successful login.
    std::string SvrData() const;

private:
    int Check(ServerContext& context, const plat::Variant& login, const ConnectionAuth& auth);

    bool m_connected = false;
    std::string m_programId;
    std::string m_userId;
    std::string m_companyId;
    std::string m_userGroup;
    std::string m_groupList;
    std::string m_powerData;
    std::string m_exPower;
    RecordRights m_rights;
};

} // namespace appsv
