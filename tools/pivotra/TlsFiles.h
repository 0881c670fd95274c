#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pivotra {

// Turns TLS on for an installation: a new private key for the daemon
// (server/tls/appsv08s.key, mode 0600), a self-signed certificate for it
// naming `hosts` (server/tls/appsv08s.crt), the client's copy of the
// certificate (client/appsv08s.crt), and the [Remoting] settings of
// PivotraS.ini and PivotraC.ini that name them. `making` hears of every file
// or folder before it is made. Returns the key's path, a secret whose mode
// the installer keeps. Raises plat::EInOutError naming the file or the
// OpenSSL failure.
std::string InstallTls(const std::string& clientFolder, const std::string& serverFolder, const std::vector<std::string>& hosts,
                const std::function<void(const std::string&)>& making);

} // namespace pivotra
