#include "tools/pivotra/Command.h"

namespace pivotra {

Command PasswdCommand();
Command ConfigCommand();
Command LanguageCommand();
Command ConvertCommand();

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands{
        PasswdCommand(),
        ConfigCommand(),
        LanguageCommand(),
        ConvertCommand(),
    };
    return commands;
}

} // namespace pivotra
