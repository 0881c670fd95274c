#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The administrator's tool is a table of commands. A new command lives in its
// own file, defines a function that returns its Command, and adds that
// function to the list in CommandList.cpp.
namespace pivotra {

enum ExitCode : int {
    ExitOk = 0,
    ExitUsage = 1, // unknown command or wrong arguments
    ExitFailure = 2, // the command ran and failed
};

// Where commands write. The system's texts are bytes in the process code
// page; the terminal gets them as UTF-8.
class Console {
public:
    Console(std::ostream& out, std::ostream& err);

    // One line of system text (process code page) on standard output.
    void Line(std::string_view ansiText);
    // One line of system text on standard error, prefixed with "pivotra: ".
    void Error(std::string_view ansiText);
    // One line on standard error as it stands (usage lines).
    void Note(std::string_view ansiText);
    // A command-line argument (UTF-8) as system text; raises
    // plat::EConvertError when the code page cannot hold it.
    static std::string FromTerminal(std::string_view utf8);

private:
    std::ostream& m_out;
    std::ostream& m_err;
};

using Arguments = std::vector<std::string>; // after the command's name, as typed

struct Command {
    std::string_view Name; // the first word on the command line
    std::string_view Usage; // the forms after "pivotra ", one per line
    std::string_view Help; // what the forms do, for --help
    int (*Run)(const Arguments& args, Console& console);
};

// Every command, in the order --help lists them.
const std::vector<Command>& Commands();

// "usage: pivotra <form>" lines of one command on standard error; ExitUsage.
int UsageError(const Command& command, Console& console, std::string_view problem);

} // namespace pivotra
