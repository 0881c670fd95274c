/*
 * Formats one benchmark figure as a single tab-separated line and supplies the median that
 * condenses repeated samples into such a figure.
 */
#include "bench/common/Pair.h"

#include <algorithm>
#include <cstdio>

namespace qvxbench {

namespace {

// Tabs and line ends would split the line the runner parses.
std::string Field(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

} // namespace

void PrintPair(const Pair& pair)
{
    char anchor[32] = "-";
    if (pair.Anchor)
        std::snprintf(anchor, sizeof anchor, "%.6g", *pair.Anchor);
    std::printf("PAIR\t%s\t%s\t%.6g\t%s\t%s\t%s\n", Field(pair.Id).c_str(), Field(pair.What).c_str(), pair.Project,
        anchor, Field(pair.Unit).c_str(), Field(pair.Goal).c_str());
    std::fflush(stdout);
}

double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    // The samples came by value, so the caller's order is untouched. Sorted 1, 2, 3, 4 gives (2 +
    // 3) / 2 = 2.5; 1, 3, 5 gives 3.
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

} // namespace qvxbench
