/*
 * Finds the client folder in the machine store and reads the shell's settings from the ini file
 * inside it. ClientPath has to come first and get its closing slash, because the ini file, a
 * relative certificate and relative work folders are all joined to it as plain text. A missing
 * client folder or an empty server list raises an exception, while other settings have defaults.
 */
#include "host/HostInstallation.h"

#include "platform/automation/RpcSettings.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "platform/core/IniFile.h"
#include "platform/core/MachineStore.h"
#include "platform/core/StrUtils.h"
#include "platform/core/StringList.h"

#include <algorithm>

namespace kestor {

namespace {

constexpr const char* kInstallationKey = "Software\\QVX\\Pivotra";

// An empty path becomes "/".
std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// Only the two code pages with their own help language are kept; a process running under 1252, for
// example, gives "437".
std::string ProcessCodePage()
{
    const int codePage = plat::AnsiCodePage();
    return codePage == 936 || codePage == 950 ? std::to_string(codePage) : "437";
}

std::vector<std::string> SplitHosts(const std::string& list)
{
    std::vector<std::string> hosts;
    std::string::size_type start = 0;
    // The test is <= because start may equal the size after a closing separator: "a;" then yields
    // one more, empty piece, which is dropped. "a; ;b" gives a and b. At the last piece end is the
    // size, so start passes it and the loop ends.
    while (start <= list.size()) {
        const auto end = std::min(list.find(';', start), list.size());
        const std::string host = plat::Trim(list.substr(start, end - start));
        if (!host.empty())
            hosts.push_back(host);
        start = end + 1;
    }
    return hosts;
}

} // namespace

std::string ResolveWorkPath(const std::string& clientPath, std::string value)
{
    // A leading backslash was relative in the files this layout comes from.
    const bool relative = value.empty() || value.front() == '\\' || value == "/";
    // Has to follow the test for relative: once replaced, a leading backslash would look like the
    // start of an absolute path. With client folder "/c/", "\PKG" gives "/c/PKG/", "PKG\A" gives
    // "/c/PKG/A/", and "/opt/x" gives "/opt/x/".
    std::replace(value.begin(), value.end(), '\\', '/');
    value = WithSlash(value);
    if (!relative)
        return value.front() == '/' ? value : clientPath + value;
    // Takes off the leading slashes left from the backslashes. An empty value, "\" or "/" is used
    // up entirely and means the client folder itself.
    while (!value.empty() && value.front() == '/')
        value.erase(0, 1);
    return clientPath + value;
}

HostInstallation HostInstallation::Read()
{
    plat::TRegistry registry;
    if (!registry.OpenKeyReadOnly(kInstallationKey))
        throw plat::Exception("The machine store " + plat::TRegistry::StorePath() + " has no key " + kInstallationKey);
    HostInstallation installation;
    installation.ClientPath = registry.ReadString("ClientPath");
    if (installation.ClientPath.empty())
        throw plat::Exception("The machine store " + plat::TRegistry::StorePath() + " names no ClientPath in "
                              + kInstallationKey);
    installation.ClientPath = WithSlash(installation.ClientPath);

    const plat::TIniFile ini(installation.ClientPath + "PivotraC.ini");
    // The default stands in for an absent entry; a list of nothing but separators, such as ";",
    // leaves no host and raises below.
    installation.Servers = SplitHosts(ini.ReadString("Server Information", "ComputerName", "127.0.0.1"));
    if (installation.Servers.empty())
        throw plat::Exception(ini.FileName() + ": [Server Information] ComputerName names no server");
    installation.ServerPort = ini.ReadInteger("Server Information", "ServerPort", 211);
    installation.UICodePage = ini.ReadString("CodePage", "UICodePage", ProcessCodePage());
    if (ini.ReadBool(plat::kRemotingSection, plat::kRemotingTls, false)) {
        const std::string file = ini.ReadString(plat::kRemotingSection, plat::kRemotingCertificate, "");
        installation.TlsCertificate = file.starts_with("/") ? file : installation.ClientPath + file;
    }

    plat::TStringList lines;
    ini.ReadSectionValues("WorkDLLPath", lines);
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        // Only the first "=" splits the line, so a folder name may contain another one: "1=a=b"
        // gives "a=b". A line without any is taken whole as the folder.
        const auto equals = line.find('=');
        installation.WorkDLLPaths.push_back(
            ResolveWorkPath(installation.ClientPath, equals == std::string::npos ? line : line.substr(equals + 1)));
    }
    if (installation.WorkDLLPaths.empty())
        installation.WorkDLLPaths.push_back(installation.ClientPath + "C_PKG/");
    return installation;
}

} // namespace kestor
