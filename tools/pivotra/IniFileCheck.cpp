/*
 * Scans a configuration file for the first line that has no place in an INI file and describes it
 * in words; an empty answer means none was found. Reading stops there, so one call reports one
 * problem.
 */
#include "tools/pivotra/IniFileCheck.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace pivotra {

namespace {

bool Garbled(const std::string& line)
{
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == ';' || line[start] == '#')
        return false;
    if (line.find('\0') != std::string::npos)
        return true;
    if (line[start] == '[')
        return line.find(']', start) == std::string::npos;
    // "=5" is refused because no name precedes the equals sign, while "name=" passes with an empty
    // value.
    return line.find('=') == std::string::npos || line.find('=') == start;
}

} // namespace

std::string IniFileProblem(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "cannot read " + path + ": " + std::strerror(errno);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (Garbled(line))
            return path + " line " + std::to_string(number) + ": '" + line.substr(0, 60)
                   + "' is neither a [section] nor a name=value line";
    }
    if (in.bad())
        return "cannot read " + path + ": " + std::strerror(errno);
    return {};
}

} // namespace pivotra
