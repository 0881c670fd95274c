/*
 * Turns each log line into one write, either to standard error when systemd's journal reads it, or
 * to the current day's file. Write stamps and sanitises the line, and WriteToFile then decides
 * whether the open file still fits, closing, rotating or opening it first. The descriptor, its day
 * and its byte count form one state, changed under the mutex that Write and Reopen take; the
 * private methods expect it to be held already.
 */
#include "appserver/daemon/DaemonLog.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace appsv {

namespace {

// systemd names the journal stream it gives a service as "device:inode".
bool StandardErrorIsJournal()
{
    const char* stream = std::getenv("JOURNAL_STREAM");
    struct stat st{};
    if (!stream || fstat(STDERR_FILENO, &st) != 0)
        return false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    return std::sscanf(stream, "%llu:%llu", &device, &inode) == 2 && device == st.st_dev && inode == st.st_ino;
}

bool WriteAll(int fd, std::string_view text)
{
    // One write may take just part of the text, so the rest is tried again; a result of 0 counts
    // as failure, which keeps the loop from spinning.
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string Escape(unsigned char c)
{
    switch (c) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\\': return "\\\\";
    default: break;
    }
    // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable. An escape byte, 0x1b,
    // becomes the four characters \x1b.
    if (c >= 0x20 && c != 0x7f)
        return std::string(1, static_cast<char>(c));
    static const char digits[] = "0123456789abcdef";
    return {'\\', 'x', digits[c >> 4], digits[c & 15]};
}

} // namespace

DaemonLog::DaemonLog(Options options)
    : m_options(std::move(options))
    , m_toJournal(StandardErrorIsJournal())
{
    std::error_code ec;
    if (!m_toJournal)
        std::filesystem::create_directories(m_options.Folder, ec);
}

DaemonLog::~DaemonLog()
{
    Close();
}

// Cuts between whole escapes, never inside one. With limit 5, the bytes a, b, newline, c, d grow
// to six characters at d; keep was last set to 2, before the newline, so the result is "ab...".
std::string DaemonLog::Sanitise(std::string_view line, std::size_t limit)
{
    static constexpr std::string_view cut = "...";
    std::string out;
    std::size_t keep = 0; // the longest whole-escape prefix that leaves room for the cut mark
    for (const char c : line) {
        if (out.size() + cut.size() <= limit)
            keep = out.size();
        out += Escape(static_cast<unsigned char>(c));
        if (out.size() > limit) {
            out.resize(keep);
            return out += cut;
        }
    }
    return out;
}

void DaemonLog::Write(const std::string& line)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    char stamp[32];
    std::strftime(day, sizeof day, "%Y%m%d", &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);

    std::lock_guard lock(m_mutex);
    if (m_toJournal) {
        WriteAll(STDERR_FILENO, Sanitise(line) + '\n');
        return;
    }
    // The 20-byte stamp counts towards the line limit here. The newline is added after Sanitise,
    // which would otherwise escape it.
    WriteToFile(day, Sanitise(stamp + line) + '\n');
}

void DaemonLog::WriteToFile(const std::string& day, const std::string& text)
{
    if (m_fd >= 0 && day != m_day)
        Close();
    // The m_size test lets a line larger than MaxBytes into an empty file instead of rotating that
    // file for nothing.
    if (m_fd >= 0 && m_size > 0 && m_size + text.size() > m_options.MaxBytes) {
        Close();
        Rotate();
    }
    if ((m_fd >= 0 || Open(day)) && WriteAll(m_fd, text)) {
        m_size += text.size();
        return;
    }
    WriteAll(STDERR_FILENO, "appsv08s: " + text);
}

void DaemonLog::Reopen()
{
    std::lock_guard lock(m_mutex);
    Close();
}

bool DaemonLog::Open(const std::string& day)
{
    const std::string path = PathOf(day);
    m_fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
    if (m_fd < 0)
        return false;
    struct stat st{};
    fstat(m_fd, &st);
    // The umask may have taken more than it should, or an old file be wider.
    fchmod(m_fd, 0640);
    // Counting starts from what the file already holds, so a restart on the same day doesn't reset
    // the size limit.
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_day = day;
    return true;
}

void DaemonLog::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Marks the file as closed, so a second Close does nothing and the next line opens it anew.
    // m_day stays, because Rotate needs it after Close.
    m_fd = -1;
}

void DaemonLog::Rotate()
{
    const std::string path = PathOf(m_day);
    std::error_code ec;
    std::filesystem::remove(path + "." + std::to_string(m_options.Keep), ec);
    // Runs from the oldest down so that no rename overwrites a file still to be moved: with Keep
    // 5, .4 becomes .5, then .3 becomes .4, down to .1. Gaps in the numbering just set ec, which
    // is ignored.
    for (int i = m_options.Keep - 1; i >= 1; --i)
        std::filesystem::rename(path + "." + std::to_string(i), path + "." + std::to_string(i + 1), ec);
    if (m_options.Keep > 0)
        std::filesystem::rename(path, path + ".1", ec);
    else
        std::filesystem::remove(path, ec);
}

std::string DaemonLog::PathOf(const std::string& day) const
{
    return m_options.Folder + "/appsv08s_" + day + ".log";
}

} // namespace appsv
