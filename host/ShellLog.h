#pragma once

#include <fstream>
#include <string>

namespace kestor {

// The shell's log: one line per event, with its time, appended to a file
// kept open for the session; also on standard output when verbose. Control
// characters are escaped, so that no text can forge or split a line.
class ShellLog {
public:
    // An empty path writes no file.
    ShellLog(const std::string& path, bool verbose);

    void Write(const std::string& line);
    const std::string& Path() const { return m_path; }

    // kestor.log in the state folder of the OS user.
    static std::string DefaultPath();

private:
    std::string m_path;
    std::ofstream m_file;
    bool m_verbose;
};

} // namespace kestor
