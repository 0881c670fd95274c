#pragma once

#include <string>
#include <vector>

namespace kestor {

// What the shell reads of the client installation: machine store
// [Software\QVX\Pivotra] ClientPath, then <ClientPath>PivotraC.ini.
struct HostInstallation {
    std::string ClientPath;              // ends with "/"
    std::vector<std::string> Servers;    // [Server Information] ComputerName, ";"-separated
    int ServerPort = 211;                // [Server Information] ServerPort
    std::string UICodePage;              // [CodePage] UICodePage, else the process code page
    std::vector<std::string> WorkDLLPaths; // [WorkDLLPath] values resolved against ClientPath
    std::string TlsCertificate;          // [Remoting] Certificate when TLS is on, against ClientPath; else empty

    // Raises plat::Exception naming the store or the file when the
    // installation cannot be read.
    static HostInstallation Read();
};

// A [WorkDLLPath] value as a folder ending with "/": absolute when it starts
// with "/" and has more after it, else relative to the client folder.
std::string ResolveWorkPath(const std::string& clientPath, std::string value);

} // namespace kestor
