#pragma once

#include <optional>
#include <string>

namespace kestor {

struct ShellOptions {
    std::string User;
    std::string Company;
    std::string Database; // default: <company>DB
    std::string Program;
    bool Modal = false;
    bool PasswordStdin = false;
    bool Offscreen = false;
    bool Verbose = false; // the log's lines on standard output too
    bool Help = false;
    bool Version = false;
    std::string Script;
    std::string ScreenshotFolder;

    // Without a user, company and program the shell opens its login window
    // and program menu; with them it runs that one program (automation).
    bool FrontDoor() const { return User.empty() && Company.empty() && Program.empty() && Script.empty(); }
};

// Parses the command line; the message names the argument at fault.
// No option carries a password.
std::optional<ShellOptions> ParseShellOptions(int argc, char** argv, std::string& error);

extern const char* const kShellUsage;

} // namespace kestor
