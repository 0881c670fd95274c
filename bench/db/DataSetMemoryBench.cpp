// Memory a client dataset needs per modified row: every row of the dataset
// edited and posted, then applied in one ApplyUpdates (delta, call, one
// provider transaction, merge). The figure is the peak of heap bytes in use
// during the edits and the apply, above what the open dataset held, divided
// by the rows; counted at operator new, which every allocation here goes
// through (the dataset, the variants and the provider are standard C++).
#include "bench/common/Pair.h"
#include "bench/db/DataSetFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <malloc.h>

namespace {

std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_peak{0};

void Count(void* block)
{
    const std::size_t now = g_inUse += malloc_usable_size(block);
    std::size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

double KilobytesPerModifiedRow(int rows)
{
    qvxbench::DataSetFixture fixture(rows);
    fixture.DataSet().Open();
    const std::size_t before = g_inUse;
    g_peak = before;
    fixture.EditAll();
    if (fixture.DataSet().ApplyUpdates(0) != 0)
        std::abort(); // the in-memory provider refuses nothing here
    return static_cast<double>(g_peak - before) / 1024.0 / rows;
}

} // namespace

void* operator new(std::size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    Count(block);
    return block;
}

void operator delete(void* block) noexcept
{
    if (block)
        g_inUse -= malloc_usable_size(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

int main()
{
    for (int rows : {10, 100, 1000, 10000, 30000})
        qvxbench::PrintPair({"dataset/" + std::to_string(rows),
            "client dataset: memory per modified row, " + std::to_string(rows) + " rows edited and applied",
            KilobytesPerModifiedRow(rows), {}, "KB", "≤ 4 KB"});
    return 0;
}
