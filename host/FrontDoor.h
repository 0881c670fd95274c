#pragma once

#include <string>

namespace kestor {

class HostSession;
class ModuleRunner;

// The shell as a user meets it: the login window, then the program menu
// until the user closes it. Answers the exit status (0 also when the user
// closed the login window). With a screenshot folder the two windows are
// saved there as login.png and menu.png when they first show.
int RunFrontDoor(HostSession& session, ModuleRunner& runner, const std::string& screenshotFolder);

} // namespace kestor
