/*
 * Converts a password between clear text and the encoded form kept in the settings file, and
 * prints the result. RunPasswd checks the argument shape, then either encodes the text, taken from
 * the argument or standard input, or decodes the digits and tells a decoder failure from a clear
 * text.
 */
#include "tools/pivotra/Command.h"

#include "environment/TessaronU.h"

#include <iostream>

namespace pivotra {
namespace {

// "-" reads the text from standard input, so that it stays out of the
// process list and the shell history.
std::string ClearTextArgument(const std::string& argument)
{
    // A password that is itself a single "-" can therefore only be given through standard input.
    if (argument != "-")
        return argument;
    std::string line;
    std::getline(std::cin, line);
    // A line that ends in CR LF would otherwise carry the CR into the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// Declared ahead because the command record points to it, while its body needs the record for
// UsageError.
int RunPasswd(const Arguments& args, Console& console);

const Command passwd{
    "passwd",
    "passwd encode TEXT|-\n"
    "passwd decode HEX",
    "encode: prints the encoded form of the password TEXT (\"-\": the first line of\n"
    "standard input), as PivotraS.ini keeps it in [DBE Setting] XXXXXX and\n"
    "TempPassword; an empty TEXT gives the encoded empty-password marker.\n"
    "decode: prints the clear text of an encoded password; exit 2 when HEX is not\n"
    "pairs of hexadecimal digits (a failure of the decoder is also written to the\n"
    "conversion alert log).",
    RunPasswd,
};

int RunPasswd(const Arguments& args, Console& console)
{
    if (args.size() != 2 || (args[0] != "encode" && args[0] != "decode"))
        return UsageError(passwd, console, "passwd needs 'encode TEXT' or 'decode HEX'");
    if (args[0] == "encode") {
        console.Line(qvx::EncodeSQLSa(Console::FromTerminal(ClearTextArgument(args[1]))));
        return ExitOk;
    }
    // The decoder itself would drop a last unpaired digit without a word.
    if (args[1].size() % 2 != 0) {
        console.Error("'" + args[1] + "' has an odd number of digits; an encoded password is pairs of hexadecimal digits");
        return ExitFailure;
    }
    const std::string clear = qvx::DecodeSQLSa(args[1]);
    // The decoder reports failure through its return value, so the marker must be tested before
    // anything is printed.
    if (clear == qvx::PasswordErrorMarker) {
        console.Error("'" + args[1] + "' is not an encoded password (" + std::string(qvx::PasswordErrorMarker) + ")");
        return ExitFailure;
    }
    console.Line(clear);
    return ExitOk;
}

} // namespace

Command PasswdCommand()
{
    return passwd;
}

} // namespace pivotra
