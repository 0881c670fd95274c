#pragma once

#include <string>

namespace kestor {

// The shell's folders of the OS user, after the XDG base directories:
// settings in $XDG_CONFIG_HOME/kestor (~/.config/kestor), the log in
// $XDG_STATE_HOME/kestor (~/.local/state/kestor). Made when missing (mode
// 0700: what is there names the user's logins); empty when that fails.
std::string ConfigFolder();
std::string StateFolder();

} // namespace kestor
