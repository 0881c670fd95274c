/*
 * Sorts a command's arguments in one pass into words, switches and options with a value, which the
 * lookups then read. The constructor raises UsageProblem at the first argument that fits none of
 * them, so a finished object holds only options the command declared.
 */
#include "tools/pivotra/CommandLine.h"

#include <algorithm>

namespace pivotra {

namespace {

bool Among(std::initializer_list<std::string_view> names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

CommandLine::CommandLine(const Arguments& args, std::initializer_list<std::string_view> valued,
                         std::initializer_list<std::string_view> switches)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--") || arg == "--") {
            m_words.push_back(arg);
            continue;
        }
        if (Among(switches, arg)) {
            m_switches.insert(arg);
            continue;
        }
        if (!Among(valued, arg))
            throw UsageProblem{"unknown option " + arg};
        if (i + 1 >= args.size())
            throw UsageProblem{"missing value after " + arg};
        // The next argument is the value whatever it looks like: `--db --x` stores `--x`. A
        // repeated option overwrites the earlier value.
        m_values[arg] = args[++i];
    }
}

std::optional<std::string> CommandLine::Value(std::string_view option) const
{
    const auto found = m_values.find(option);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

} // namespace pivotra
