/*
 * Times a client data set's open, scroll, edit, delta and apply steps with Google Benchmark. All
 * cases share one fixture, so each closes the data set before it ends and the next can open it
 * afresh. Work that merely prepares a step is kept off the clock, either before the loop or
 * between PauseTiming and ResumeTiming.
 */
#include "bench/db/DataSetFixture.h"

#include "platform/db/Field.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace plat;

constexpr int kRows = 10000;

// The fixture is built on the first call, so filling the provider happens once, and outside the
// timed loops, since each case calls this before its own.
qvxbench::DataSetFixture& Shared()
{
    static qvxbench::DataSetFixture fixture(kRows);
    return fixture;
}

void BM_OpenClientDataSet(benchmark::State& state)
{
    qvxbench::DataSetFixture& s = Shared();
    for (auto _ : state) {
        s.DataSet().Open();
        benchmark::DoNotOptimize(s.DataSet().RecordCount());
        state.PauseTiming();
        s.DataSet().Close();
        state.ResumeTiming();
    }
    // Counting rows instead of iterations makes the reported rate rows per second: 5 iterations
    // count as 50000 items.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_OpenClientDataSet)->Unit(benchmark::kMillisecond);

void BM_ScrollThrough(benchmark::State& state)
{
    qvxbench::DataSetFixture& s = Shared();
    s.DataSet().Open();
    // Looked up once, so the loop times moving and reading, not the search by name.
    TField* field = s.DataSet().FieldByName("F5");
    for (auto _ : state) {
        std::size_t bytes = 0;
        s.DataSet().First();
        while (!s.DataSet().Eof()) {
            bytes += field->AsString().size();
            s.DataSet().Next();
        }
        // Using the sum keeps the compiler from dropping the reads.
        benchmark::DoNotOptimize(bytes);
    }
    s.DataSet().Close();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ScrollThrough)->Unit(benchmark::kMillisecond);

void BM_EditAndPostEveryRow(benchmark::State& state)
{
    qvxbench::DataSetFixture& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        s.DataSet().Open();
        state.ResumeTiming();
        s.EditAll();
        state.PauseTiming();
        s.DataSet().Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_EditAndPostEveryRow)->Unit(benchmark::kMillisecond);

void BM_BuildDelta(benchmark::State& state)
{
    qvxbench::DataSetFixture& s = Shared();
    s.DataSet().Open();
    // Edits are made once before timing; the loop measures only the Delta calls.
    s.EditAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.DataSet().Delta());
    s.DataSet().Close();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BuildDelta)->Unit(benchmark::kMillisecond);

void BM_ApplyEveryRow(benchmark::State& state)
{
    qvxbench::DataSetFixture& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        s.DataSet().Open();
        // Every iteration needs a freshly opened and edited set, so that ApplyUpdates has changes
        // to send.
        s.EditAll();
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.DataSet().ApplyUpdates(0));
        state.PauseTiming();
        s.DataSet().Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ApplyEveryRow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
