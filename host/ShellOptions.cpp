/*
 * Turns the command line into ShellOptions in two stages: each argument is read by itself, then
 * the combination is checked. On failure the result is empty and error holds one message for the
 * user; on success error is left untouched.
 */
#include "host/ShellOptions.h"

namespace kestor {

// The parser does not read this text, so a new option has to be added both here and in the chain
// of comparisons.
const char* const kShellUsage =
    "usage: kestor [--database DB] [--offscreen] [--screenshot DIR] [--verbose]\n"
    "       kestor --user USER --company COMPANY --program PROGRAMID [--database DB] [--modal]\n"
    "              [--password-stdin] [--script FILE] [--offscreen] [--screenshot DIR] [--verbose]\n"
    "       kestor --help | --version\n"
    "\n"
    "Without --user, --company and --program the shell shows its login window and then\n"
    "the menu of the programs the user may run; with them it runs that program alone,\n"
    "reading the password from standard input (no echo on a terminal).\n"
    "\n"
    "  --database DB       the company database (default: the company ID followed by DB)\n"
    "  --modal             run the program modally\n"
    "  --password-stdin    read the password from standard input without a prompt\n"
    "  --script FILE       run the session unattended, step by step (docs/host.md)\n"
    "  --offscreen         draw no window on the screen (Qt's offscreen platform)\n"
    "  --screenshot DIR    save the windows as PNG files in DIR\n"
    "  --verbose           write the shell's log lines to standard output too\n"
    "\n"
    "Exit status: 0 done, 1 wrong arguments, 2 installation, display or session error,\n"
    "3 login refused, 4 the program did not start, 5 a script step failed.\n";

std::optional<ShellOptions> ParseShellOptions(int argc, char** argv, std::string& error)
{
    ShellOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and advances the loop's index, so that the value is not read as
        // an option afterwards. "--user" in last place gives "--user needs a value". The value is
        // taken as it stands, even if it begins with dashes, and a repeated option overwrites the
        // earlier value.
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
        else if (arg == "--verbose")
            options.Verbose = true;
        else if (arg == "--help" || arg == "-h")
            options.Help = true;
        else if (arg == "--version")
            options.Version = true;
        else {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
        if (!ok)
            return std::nullopt;
    }
    // Help and version requests skip the combination checks, so "--help --modal" is accepted. An
    // unknown argument or a lacking value has already ended the parse, even next to --help.
    if (options.Help || options.Version)
        return options;
    // Emptiness is what counts as absent, so an option given with an empty value is refused here
    // like one left out.
    if (!options.FrontDoor() && (options.User.empty() || options.Company.empty() || options.Program.empty())) {
        error = "--user, --company and --program go together";
        return std::nullopt;
    }
    // When both options were given, the message names --modal.
    if (options.FrontDoor() && (options.Modal || options.PasswordStdin)) {
        error = std::string(options.Modal ? "--modal" : "--password-stdin") + " needs --user, --company and --program";
        return std::nullopt;
    }
    return options;
}

} // namespace kestor
