#pragma once

#include <string>
#include <string_view>

namespace pivotra {

// A new password for `who`, never from the command line (other users see it
// in the process list): typed twice at the terminal without echo, or the
// first line of standard input when that is not a terminal. Answers it as
// system text; raises CommandFailure when it is empty or the two typed
// differ.
std::string ReadNewPassword(std::string_view who);

} // namespace pivotra
