#pragma once

#include <memory>
#include <string>

namespace appsv {

// What one TCP connection proved: the digest of the login ticket it
// presented or was given (looked up again at every program login, so a
// revoked ticket stops counting), and the peer's address. Shared by the
// connection's root and the objects it creates; a connection's calls run one
// at a time, so no lock is needed.
struct ConnectionAuth {
    std::string TicketDigest;
    std::string Peer; // empty in process
};

using ConnectionAuthRef = std::shared_ptr<ConnectionAuth>;

} // namespace appsv
