#include "appserver/daemon/DaemonLog.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace appsv {

DaemonLog::DaemonLog(std::string folder)
    : m_folder(std::move(folder))
{
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
}

void DaemonLog::Write(const std::string& line)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    char stamp[32];
    std::strftime(day, sizeof day, "%Y%m%d", &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);

    std::lock_guard lock(m_mutex);
    std::ofstream out(m_folder + "/appsv08s_" + day + ".log", std::ios::app);
    out << stamp << ' ' << line << '\n';
    if (!out)
        std::cerr << "appsv08s: " << stamp << ' ' << line << '\n';
}

} // namespace appsv
