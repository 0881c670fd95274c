/*
 * Collects the commands into one table by calling a factory function for each, declared here by
 * hand because no header announces them.
 */
#include "tools/pivotra/Command.h"

namespace pivotra {

Command PasswdCommand();
Command ConfigCommand();
Command LanguageCommand();
Command ConvertCommand();
Command InstallCommand();
Command UserCommand();
Command CompanyCommand();
Command HistoryCommand();

const std::vector<Command>& Commands()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<Command> commands{
        PasswdCommand(),
        ConfigCommand(),
        LanguageCommand(),
        ConvertCommand(),
        InstallCommand(),
        UserCommand(),
        CompanyCommand(),
        HistoryCommand(),
    };
    return commands;
}

} // namespace pivotra
