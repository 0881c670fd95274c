/*
 * Runs the command-line tool: picks the command named by the first argument and turns its outcome
 * into an exit status. Run answers help and version requests itself, finds other names through
 * FindCommand, and passes the remaining arguments to the command. It is also where exceptions from
 * commands end: each becomes a message on standard error and a failure status.
 */
#include "tools/pivotra/Command.h"

#include "platform/core/Exception.h"
#include "tools/pivotra/CommandLine.h"

#include <iostream>

namespace pivotra {
namespace {

// Writes each line of text behind indent and prefix. "a\nb" gives two lines; a final line feed
// adds no empty one, and an empty text prints nothing.
void PrintIndented(std::ostream& out, std::string_view text, std::string_view indent, std::string_view prefix = {})
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // At the last line end is npos, and substr then takes all that remains.
        out << indent << prefix << text.substr(0, end) << '\n';
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

void PrintHelp(std::ostream& out)
{
    out << "pivotra - administrator's tool of a QVX Pivotra installation\n"
           "\n"
           "usage: pivotra COMMAND ARGUMENTS...\n"
           "       pivotra COMMAND --help\n"
           "       pivotra --help | --version\n"
           "\n"
           "Commands:\n";
    for (const Command& command : Commands()) {
        PrintIndented(out, command.Usage, "  ", "pivotra ");
        PrintIndented(out, command.Help, "      ");
        out << '\n';
    }
    out << "The installation is found through the machine store: the file named by\n"
           "QVX_MACHINE_STORE, else /etc/qvx/machine.ini, key [Software\\QVX\\Pivotra]\n"
           "(ClientPath, ServerPath, ProfileType).\n"
           "\n"
           "Texts of the system are held in the process code page (936, 950 or 437, from\n"
           "the machine store, else from the locale); pivotra converts what it prints from\n"
           "that code page to UTF-8 for the terminal, and converts typed arguments from\n"
           "UTF-8 to it.\n"
           "\n"
           "Exit status: 0 success, 1 unknown command or wrong arguments, 2 the command\n"
           "failed (the message on standard error names the failure).\n";
}

void PrintCommandHelp(std::ostream& out, const Command& command)
{
    PrintIndented(out, command.Usage, "", "usage: pivotra ");
    out << '\n';
    PrintIndented(out, command.Help, "");
    out << "\nExit status: 0 done, 1 wrong arguments, 2 failed (see pivotra --help).\n";
}

// Looks only as far as "--", so that a later word spelled --help can still reach the command as
// plain text.
bool AsksForHelp(const Arguments& args)
{
    for (const std::string& arg : args) {
        if (arg == "--")
            return false;
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

// Answers null for an unknown name. The pointer leads into the list that Commands() answers, so it
// is valid only while that list lives.
const Command* FindCommand(std::string_view name)
{
    for (const Command& command : Commands()) {
        if (command.Name == name)
            return &command;
    }
    return nullptr;
}

int Run(const Arguments& args, Console& console)
{
    if (args.empty()) {
        // A call without arguments is a usage error, so the help goes to standard error; help that
        // was asked for goes to standard output.
        PrintHelp(std::cerr);
        return ExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(std::cout);
        return ExitOk;
    }
    if (args[0] == "--version") {
        std::cout << "pivotra " << QVX_PRODUCT_VERSION << '\n';
        return ExitOk;
    }
    const Command* command = FindCommand(args[0]);
    if (!command) {
        console.Error(std::string(args[0].starts_with("-") ? "unknown option '" : "unknown command '") + args[0]
                      + "' (see pivotra --help)");
        return ExitUsage;
    }
    // The command's own name is left out, so args[0] of a command is the word after it.
    const Arguments rest(args.begin() + 1, args.end());
    // Tested before the command runs, so that "user delete --help" explains and deletes nothing.
    if (AsksForHelp(rest)) {
        PrintCommandHelp(std::cout, *command);
        return ExitOk;
    }
    try {
        return command->Run(rest, console);
    } catch (const UsageProblem& problem) {
        return UsageError(*command, console, problem.What);
    } catch (const CommandFailure& failure) {
        console.Error(failure.What);
    } catch (const plat::Exception& error) {
        console.Error(std::string(error.ClassName()) + ": " + error.Message());
    } catch (const std::exception& error) {
        console.Error(error.what());
    }
    return ExitFailure;
}

} // namespace
} // namespace pivotra

int main(int argc, char** argv)
{
    // Results and errors get separate streams, so redirected output holds no error messages.
    pivotra::Console console(std::cout, std::cerr);
    return pivotra::Run(pivotra::Arguments(argv + 1, argv + argc), console);
}
