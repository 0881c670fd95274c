/*
 * Opens the installation's database with its schema upgraded first, and names the tool, login and
 * host as the author of changes.
 */
#include "tools/pivotra/InstalledDatabase.h"

#include "appserver/server/InstalledServer.h"
#include "appserver/storage/Schema.h"
#include "platform/core/OSServices.h"

#include <unistd.h>

namespace pivotra {

std::unique_ptr<appsv::storage::Connection> OpenInstalledDatabase()
{
    auto db = appsv::storage::Connection::Open(appsv::ReadInstalledServer().Database);
    appsv::storage::Schema::Upgrade(*db);
    return db;
}

appsv::storage::ChangeAuthor ToolAuthor()
{
    char host[256] = {};
    // One byte is held back, so a cut-off name still ends in zero.
    gethostname(host, sizeof host - 1);
    const std::string login = plat::GetEnv("USER");
    return {"", "", ("pivotra by " + (login.empty() ? std::string("?") : login) + "@" + host).substr(0, 120)};
}

} // namespace pivotra
