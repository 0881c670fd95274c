#include "host/ShellOptions.h"

#include <cstring>

namespace kestor {

const char* const kShellUsage =
    "usage: kestor --user USER --company COMPANY --program PROGRAMID [--database DB] [--modal]\n"
    "              [--password-stdin] [--script FILE] [--offscreen] [--screenshot DIR]\n";

std::optional<ShellOptions> ParseShellOptions(int argc, char** argv, std::string& error)
{
    ShellOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            target = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--user")
            ok = value(options.User);
        else if (arg == "--company")
            ok = value(options.Company);
        else if (arg == "--database")
            ok = value(options.Database);
        else if (arg == "--program")
            ok = value(options.Program);
        else if (arg == "--script")
            ok = value(options.Script);
        else if (arg == "--screenshot")
            ok = value(options.ScreenshotFolder);
        else if (arg == "--modal")
            options.Modal = true;
        else if (arg == "--password-stdin")
            options.PasswordStdin = true;
        else if (arg == "--offscreen")
            options.Offscreen = true;
        else {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
        if (!ok)
            return std::nullopt;
    }
    if (options.User.empty() || options.Company.empty() || options.Program.empty()) {
        error = "--user, --company and --program are required";
        return std::nullopt;
    }
    return options;
}

} // namespace kestor
