/*
 * Reads Linux's /proc to find processes by command line and to total the processor time of one;
 * each call takes a fresh snapshot, so a caller wanting usage over an interval subtracts two
 * readings.
 */
#include "bench/common/ProcessorTime.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace qvxbench {

double ProcessorSeconds(int pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it are plain.
    const std::size_t end = stat.rfind(')');
    // A process that has gone leaves the string empty, so no parenthesis is found.
    if (end == std::string::npos)
        return 0;
    // After it come the state (field 3) and ten more before utime (14) and stime (15).
    std::istringstream fields(stat.substr(end + 2));
    std::string skipped;
    for (int field = 3; field < 14; ++field)
        fields >> skipped;
    double user = 0, system = 0;
    fields >> user >> system;
    // Both counts are in clock ticks: at 100 ticks a second, 250 + 50 gives 3 seconds.
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::vector<int> ProcessesWhoseCommandHolds(std::string_view text)
{
    std::vector<int> pids;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process may exit between the listing and this read; its command is then empty and a
        // non-empty text does not match.
        std::ifstream file(entry.path() / "cmdline");
        const std::string command((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (command.find(text) != std::string::npos)
            pids.push_back(std::stoi(name));
    }
    return pids;
}

} // namespace qvxbench
