#include "tools/pivotra/Command.h"

namespace pivotra {

Command PasswdCommand();
Command ConfigCommand();

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands{
        PasswdCommand(),
        ConfigCommand(),
    };
    return commands;
}

} // namespace pivotra
