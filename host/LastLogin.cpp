#include "host/LastLogin.h"

#include "host/UserFolders.h"
#include "platform/core/IniFile.h"

namespace kestor {

namespace {

constexpr const char* kSection = "Last Login";

std::string SettingsFile()
{
    const std::string folder = ConfigFolder();
    return folder.empty() ? std::string() : folder + "kestor.ini";
}

} // namespace

LastLogin LastLogin::Read()
{
    const std::string file = SettingsFile();
    if (file.empty())
        return {};
    plat::TIniFile ini(file);
    return {ini.ReadString(kSection, "User", ""), ini.ReadString(kSection, "Company", "")};
}

// Remembering is a convenience: a folder that cannot be written costs the
// user a few keystrokes next time, not the login.
void LastLogin::Write() const
{
    const std::string file = SettingsFile();
    if (file.empty())
        return;
    plat::TIniFile ini(file);
    ini.WriteString(kSection, "User", User);
    ini.WriteString(kSection, "Company", Company);
    try {
        ini.UpdateFile();
    } catch (const std::exception&) {
    }
}

} // namespace kestor
