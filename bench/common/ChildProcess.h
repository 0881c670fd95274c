#pragma once

#include <string>
#include <vector>

namespace qvxbench {

struct ChildRun {
    std::string Program;
    std::vector<std::string> Args;
    std::vector<std::string> Environment; // "NAME=value", beside the inherited ones
    std::string Input; // written to its standard input, which is then closed
    // When set, the child's resident set is read at the moment the first file
    // is written into this folder (the child is stopped while it is read).
    std::string WatchFolder;
};

// What a finished child process cost.
struct ProcessCost {
    int Status = -1; // exit status, -1 when a signal ended it
    double WallSeconds = 0;
    double PeakRssMiB = 0; // the child's maximum resident set
    double RssAtFileMiB = 0; // see ChildRun::WatchFolder; 0 when no file came
    std::string Output; // standard output and error
};

// Runs the child to its end (at most a minute, then it is killed).
ProcessCost RunChild(const ChildRun& run);

// A child that serves while the caller works: started with its output on a
// pipe, ended (SIGTERM) when the object goes.
class ServingChild {
public:
    explicit ServingChild(const ChildRun& run);
    ~ServingChild();
    ServingChild(const ServingChild&) = delete;
    ServingChild& operator=(const ServingChild&) = delete;

    // The next line the child prints; empty once it has closed its output.
    std::string ReadLine();

private:
    int m_pid = -1;
    int m_output = -1;
};

} // namespace qvxbench
