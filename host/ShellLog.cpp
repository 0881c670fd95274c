/*
 * Writes each event as one escaped line, to an appended file with its time and, when verbose, to
 * standard output without it.
 */
#include "host/ShellLog.h"

#include "host/UserFolders.h"
#include "platform/core/DateTime.h"

#include <cstdio>
#include <iostream>

namespace kestor {

namespace {

std::string Escaped(const std::string& line)
{
    std::string text;
    text.reserve(line.size());
    for (unsigned char c : line) {
        // Bytes from 0x80 up pass unchanged, so multibyte text stays readable; a line feed becomes
        // "\x0A".
        if (c >= 0x20 && c != 0x7F) {
            text += char(c);
            continue;
        }
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02X", c);
        text += code;
    }
    return text;
}

} // namespace

ShellLog::ShellLog(const std::string& path, bool verbose)
    : m_path(path)
    , m_verbose(verbose)
{
    if (!m_path.empty())
        m_file.open(m_path, std::ios::app);
}

std::string ShellLog::DefaultPath()
{
    const std::string folder = StateFolder();
    // No separator is added, so the folder text must end with its own.
    return folder.empty() ? std::string() : folder + "kestor.log";
}

void ShellLog::Write(const std::string& line)
{
    const std::string text = "kestor: " + Escaped(line);
    // In this format "nn" is minutes, "mm" being the month. A stream that failed to open is
    // skipped, and std::endl flushes each line.
    if (m_file)
        m_file << plat::FormatDateTime("yyyy-mm-dd hh:nn:ss", plat::Now()) << " " << text << std::endl;
    if (m_verbose)
        std::cout << text << std::endl;
}

} // namespace kestor
