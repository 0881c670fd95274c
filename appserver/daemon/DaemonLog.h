#pragma once

#include <mutex>
#include <string>

namespace appsv {

// The daemon's log: one file a day, <folder>/appsv08s_YYYYMMDD.log, each
// line stamped with the local time. Callers keep secrets out of the lines.
// Thread-safe; a line that cannot be written goes to standard error.
class DaemonLog {
public:
    explicit DaemonLog(std::string folder);
    void Write(const std::string& line);
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
    std::mutex m_mutex;
};

} // namespace appsv
