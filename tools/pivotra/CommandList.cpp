#include "tools/pivotra/Command.h"

namespace pivotra {

Command PasswdCommand();
Command ConfigCommand();
Command LanguageCommand();
Command ConvertCommand();
Command InstallCommand();
Command UserCommand();

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands{
        PasswdCommand(),
        ConfigCommand(),
        LanguageCommand(),
        ConvertCommand(),
        InstallCommand(),
        UserCommand(),
    };
    return commands;
}

} // namespace pivotra
