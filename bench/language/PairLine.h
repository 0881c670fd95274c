#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// One figure beside its anchor, as bench/run-all.sh reads it: "PAIR", id,
// what is measured, our value, the anchor's, the unit and the goal, by tabs.
void PrintPair(const std::string& id, const std::string& what, double project, double anchor,
               const std::string& unit, const std::string& goal);

// Runs the registered Google benchmarks (printing them as usual) and keeps
// each one's real time per iteration in seconds, by benchmark name.
std::map<std::string, double> RunBenchmarks(int argc, char** argv);

} // namespace bench
