/*
 * Finds and prepares the user's folders: an XDG variable or a fallback under the home folder gives
 * the base, and the result ends in a slash.
 */
#include "host/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace kestor {

namespace {

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/tmp";
}

std::string ShellFolder(const char* variable, const char* fallback)
{
    const char* base = std::getenv(variable);
    // A relative value counts as unset: XDG_CONFIG_HOME=conf with HOME=/home/u gives
    // /home/u/.config/kestor.
    const std::filesystem::path folder =
        std::filesystem::path(base && *base == '/' ? base : HomeFolder() + "/" + fallback) / "kestor";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return {};
    // Also narrows a folder that existed before; a failure here is ignored.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return folder.string() + "/";
}

} // namespace

std::string ConfigFolder()
{
    return ShellFolder("XDG_CONFIG_HOME", ".config");
}

std::string StateFolder()
{
    return ShellFolder("XDG_STATE_HOME", ".local/state");
}

} // namespace kestor
