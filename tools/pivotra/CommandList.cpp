#include "tools/pivotra/Command.h"

namespace pivotra {

Command PasswdCommand();
Command ConfigCommand();
Command LanguageCommand();

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands{
        PasswdCommand(),
        ConfigCommand(),
        LanguageCommand(),
    };
    return commands;
}

} // namespace pivotra
