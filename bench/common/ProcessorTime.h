#pragma once

#include <string_view>
#include <vector>

namespace qvxbench {

// The processor time (user and system) a process has used so far, in
// seconds, read from /proc; 0 once it is gone.
double ProcessorSeconds(int pid);

// The processes whose command line holds `text`: a PostgreSQL backend's
// title names its database, so these find a database's sessions.
std::vector<int> ProcessesWhoseCommandHolds(std::string_view text);

} // namespace qvxbench
