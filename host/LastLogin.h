#pragma once

#include <string>

namespace kestor {

// The user and company of the last accepted login in the login window,
// remembered per OS user (kestor.ini in the config folder). Never a password.
struct LastLogin {
    std::string User;
    std::string Company;

    static LastLogin Read();
    void Write() const;
};

} // namespace kestor
