#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qvxbench {

// One figure beside its anchor, measured in the same run. bench/run-all.sh
// collects these lines from every benchmark program into the table of
// docs/performance.md.
struct Pair {
    std::string Id; // P1, P2, ... or a scaling row's name
    std::string What;
    double Project = 0;
    std::optional<double> Anchor; // none for figures without one
    std::string Unit;
    std::string Goal;
};

// Prints `PAIR<TAB>id<TAB>what<TAB>project<TAB>anchor<TAB>unit<TAB>goal` on
// standard output ("-" for a missing anchor) and flushes it.
void PrintPair(const Pair& pair);

// The median of the samples (the mean of the middle two for an even count).
double Median(std::vector<double> samples);

} // namespace qvxbench
