#pragma once

#include <string>

namespace plat {

// A root object that lets its connection make only the calls a login needs
// until the login succeeded. The server declares the calls; the remoting
// refuses every other one and closes the connection.
class IRpcLoginGate {
public:
    virtual ~IRpcLoginGate() = default;
    virtual bool LoggedIn() const = 0;
    virtual bool ServedBeforeLogin(const std::string& member) const = 0;
};

} // namespace plat
