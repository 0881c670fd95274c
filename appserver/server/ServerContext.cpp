/*
 * Sets up the state that server objects share and hands it out, one context per database
 * description. ForInstallation finds or builds the context, and ContextHandle delays that until an
 * object's first call. The constructor upgrades the schema before anyone can use the context, so a
 * failure there leaves none behind.
 */
#include "appserver/server/ServerContext.h"

#include "appserver/server/InstalledServer.h"
#include "appserver/storage/Schema.h"
#include "environment/AlertLogs.h"

#include "platform/core/OSServices.h"

#include <map>
#include <mutex>

#include <unistd.h>

namespace appsv {

namespace {

std::string ThisProcess()
{
    char host[256] = {};
    // The last byte stays zero, so a host name that was cut is still terminated.
    gethostname(host, sizeof host - 1);
    // The history keeps at most 120 bytes of it.
    const std::string pid = " pid " + std::to_string(getpid());
    // Only the program and host part is cut, so the process number survives: " pid 1234" takes 9
    // bytes and leaves 111.
    return (plat::ExtractFileName(plat::ExecutableFileName()) + "@" + host).substr(0, 120 - pid.size()) + pid;
}

} // namespace

ServerContext::ServerContext(Options options)
    : m_options(std::move(options))
    , m_pool(m_options.Database, m_options.PoolSize)
    , m_tickets(m_pool)
    , m_logins(m_pool, m_options.Throttle, [this](const std::string& line) { Log(line); })
{
    if (m_options.ServedBy.empty())
        m_options.ServedBy = ThisProcess();
    auto connection = m_pool.Acquire();
    storage::Schema::Upgrade(*connection);
}

std::shared_ptr<ServerContext> ServerContext::ForInstallation()
{
    // One context per database while objects use it; the installation is
    // read again each time, so a changed configuration takes effect.
    static std::mutex mutex;
    // Weak references let a context close with its last user; the map entry stays and is filled
    // again later.
    static std::map<std::string, std::weak_ptr<ServerContext>> contexts;
    Options options;
    const InstalledServer installed = ReadInstalledServer();
    options.Database = installed.Database;
    options.Throttle = installed.Throttle;
    options.PoolSize = 4;
    const std::string key = options.Database.Describe();
    // Held while the context is built, so two threads can't build one for the same database. A
    // live context keeps the options it was built with.
    std::lock_guard lock(mutex);
    if (auto context = contexts[key].lock())
        return context;
    auto context = std::make_shared<ServerContext>(std::move(options));
    contexts[key] = context;
    return context;
}

ServerContext& ContextHandle::Get()
{
    // If the lookup raises, m_context stays empty and the next call tries again.
    if (!m_context)
        m_context = ServerContext::ForInstallation();
    return *m_context;
}

void ServerContext::Log(const std::string& line) const
{
    if (m_options.Log)
        m_options.Log(line);
    else
        qvx::AlertLog("appsv08s", line, "D");
}

std::string LogText(const std::string& text)
{
    std::string out = text.substr(0, 64);
    // The cast matters where char is signed: bytes from 0x80 up would be negative and turn into
    // "?".
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return out;
}

} // namespace appsv
