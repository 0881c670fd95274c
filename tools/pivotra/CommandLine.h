#pragma once

#include "tools/pivotra/Command.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pivotra {

// A command's arguments split into words and options ("--name value" or a
// switch "--name"), checked against the options the command knows.
class CommandLine {
public:
    // Raises UsageProblem for an unknown option or one missing its value.
    CommandLine(const Arguments& args, std::initializer_list<std::string_view> valued,
                std::initializer_list<std::string_view> switches = {});

    const Arguments& Words() const { return m_words; }
    std::optional<std::string> Value(std::string_view option) const;
    bool Has(std::string_view option) const { return m_switches.contains(std::string(option)); }

private:
    Arguments m_words;
    std::map<std::string, std::string, std::less<>> m_values;
    std::set<std::string, std::less<>> m_switches;
};

// Wrong arguments, told in words; the command answers it with its usage
// and exit status 1.
struct UsageProblem {
    std::string What;
};

// The command ran and could not do it (no such user ...): exit status 2.
struct CommandFailure {
    std::string What;
};

} // namespace pivotra
