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
    std::string Script;
    std::string ScreenshotFolder;
};

// Parses the command line; the message names the argument at fault.
// No option carries a password.
std::optional<ShellOptions> ParseShellOptions(int argc, char** argv, std::string& error);

extern const char* const kShellUsage;

} // namespace kestor
