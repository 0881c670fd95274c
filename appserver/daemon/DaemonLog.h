#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace appsv {

// The daemon's log: one file a day, <folder>/appsv08s_YYYYMMDD.log (mode
// 0640), each line stamped with the local time, held open between lines.
// A file that would grow past MaxBytes is rotated (.1 the newest of Keep
// old ones). Under systemd (standard error is the journal) lines go to
// standard error instead, unstamped: the journal stamps and rotates them.
// Lines are made safe (Sanitise), so that client text cannot forge a line;
// callers keep secrets and call arguments out of them. Thread-safe; a line
// that cannot be written goes to standard error.
class DaemonLog {
public:
    struct Options {
        std::string Folder;
        std::uint64_t MaxBytes = 10 * 1024 * 1024;
        int Keep = 5;
    };

    // Each line is cut to this many bytes, its end marked with "...".
    static constexpr std::size_t kMaxLine = 512;

    explicit DaemonLog(Options options);
    ~DaemonLog();
    DaemonLog(const DaemonLog&) = delete;
    DaemonLog& operator=(const DaemonLog&) = delete;

    void Write(const std::string& line);
    // Closes the file and opens it again at the next line (SIGHUP: after an
    // administrator moved the file away).
    void Reopen();
    const std::string& Folder() const { return m_options.Folder; }

    // Control bytes and the backslash as escapes (\n, \r, \t, \\, \xNN),
    // other bytes as they are; cut to `limit` bytes.
    static std::string Sanitise(std::string_view line, std::size_t limit = kMaxLine);

private:
    void WriteToFile(const std::string& day, const std::string& text);
    bool Open(const std::string& day);
    void Close();
    void Rotate();
    std::string PathOf(const std::string& day) const;

    Options m_options;
    bool m_toJournal = false;
    std::mutex m_mutex;
    int m_fd = -1;
    std::string m_day; // of the open file
    std::uint64_t m_size = 0;
};

} // namespace appsv
