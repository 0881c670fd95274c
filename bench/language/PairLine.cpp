/*
 * Runs the registered benchmarks and returns their times, and passes figure lines on to the common
 * printer. The reporter prints each report as usual and also fills a map owned by RunBenchmarks,
 * which returns it after the run.
 */
#include "bench/language/PairLine.h"

#include "bench/common/Pair.h"

#include <cstdio>

namespace bench {

namespace {

class TimeCollector : public benchmark::ConsoleReporter {
public:
    explicit TimeCollector(std::map<std::string, double>& times) : m_times(times) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Aggregates such as means are passed over. 2 s over 40 iterations is kept as 0.05; a
        // repeated name keeps its last run.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_times[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
    }

private:
    std::map<std::string, double>& m_times;
};

} // namespace

void PrintPair(const std::string& id, const std::string& what, double project, double anchor,
               const std::string& unit, const std::string& goal)
{
    qvxbench::PrintPair({id, what, project, anchor, unit, goal});
}

std::map<std::string, double> RunBenchmarks(int argc, char** argv)
{
    std::map<std::string, double> times;
    benchmark::Initialize(&argc, argv);
    TimeCollector collector(times);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    return times;
}

} // namespace bench
