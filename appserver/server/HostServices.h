#pragma once

#include "appserver/server/ConnectionAuth.h"
#include "appserver/server/ServerContext.h"
#include "platform/automation/DispatchObject.h"

#include <string>

namespace appsv {

inline constexpr const char* kHostServicesProgId = "APPSV08S.HostServices";

// What the client shell asks the application server for (docs/appserver.md):
// "Login" with the password, then the coded messages ("GetMessage", also
// before the login), the program row ("CheckValue" "ADMMB" "06"), the
// company's system settings ("GetSysInfo"), the program-title query
// ("GETCOUNTER" "SimpleSQL") and lookup rows ("LookupRows"); "Logout"
// revokes the login's ticket. The login window asks "UserCompanies" (the
// password proves the user first) and the program menu "Programs" (those
// the user has rights to). A login over
// TCP also proves the connection (its ticket counts for later program logins).
class THostServices : public plat::DispatchObject {
public:
    explicit THostServices(std::shared_ptr<ServerContext> context = nullptr, ConnectionAuthRef auth = nullptr);

    plat::Variant Invoke(const std::string& member, plat::DispatchKind kind, std::vector<plat::Variant>& args) override;

private:
    int Login(const std::string& userId, const std::string& companyId, const std::string& password,
              plat::Variant& ticket);
    plat::Variant UserCompanies(const std::string& userId, const std::string& password);
    plat::Variant Programs();
    // Revokes the session's ticket on every server of the database.
    void Logout();
    plat::Variant GetMessage(const std::string& type, const std::string& code, const std::string& language);
    bool CheckValue(const std::string& table, const std::string& kind, const plat::Variant& keys, plat::Variant& row);
    plat::Variant GetSysInfo(const std::string& companyId);
    plat::Variant Counter(const std::string& name, const plat::Variant& args);
    void RequireCompanyDatabase(const std::string& database);

    ContextHandle m_context;
    ConnectionAuthRef m_auth;
    std::string m_userId; // empty until a login is accepted
    std::string m_companyId;
    std::string m_database;
};

} // namespace appsv
