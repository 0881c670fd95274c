// Throughput of the "Language" table conversions over a 10 MB text, beside
// iconv converting the same bytes in the same run.
#include "bench/language/BenchCorpus.h"
#include "bench/language/PairLine.h"
#include "language/Language_Convert.h"
#include "language/TranslatorU.h"
#include "tools/pivotra/LanguageFileBuilder.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <string>
#include <unistd.h>

namespace {

using bench::Big5Corpus;
using bench::GBCorpus;

// A throw-away installation whose client folder holds a generated
// "Language" file, found the way the system finds it.
void MakeInstallation()
{
    // The library may enter a benchmark function several times and two benchmarks call this, so a
    // finished installation is not made again.
    static bool made = false;
    if (made)
        return;
    const auto root = std::filesystem::temp_directory_path() / ("qvx-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "client");
    {
        const qvx::TTranslator translator;
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before it is loaded.
        std::ofstream(root / "client" / "Language", std::ios::binary) << pivotra::BuildLanguageFile(translator);
    }
    std::ofstream(root / "machine.ini") << "[Software\\QVX\\Pivotra]\nClientPath=" << (root / "client").string()
                                        << "/\n";
    ::setenv("QVX_MACHINE_STORE", (root / "machine.ini").c_str(), 1);
    // Has to come after the variable is set and before the folder is removed.
    qvx::GBTextToBig5("");  // loads the tables
    std::filesystem::remove_all(root);
    made = true;
}

// iconv with nothing around it, told to leave out what it cannot convert
// ("//IGNORE"); glibc still stops at such a character now and then, and is
// called again from there.
std::string PlainIconv(iconv_t cd, const std::string& input)
{
    // Characters of both encodings take at most two bytes, so twice the input is room enough.
    std::string out(input.size() * 2, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    // Puts the descriptor back to its initial state, since every iteration uses the same one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        const std::size_t before = inLeft;
        // Success, or an error other than EILSEQ such as a character cut off at the end, finishes
        // the text.
        if (iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1) || errno != EILSEQ)
            break;
        // With no input consumed, the next call would stop at the same place again, without end.
        // B0 A1 is passed over as two bytes, a lone B0 at the end or an ASCII byte as one; after
        // some progress the loop just calls again.
        if (inLeft == before) {
            const std::size_t skip = static_cast<unsigned char>(*in) >= 0x81 && inLeft > 1 ? 2 : 1;
            in += skip;
            inLeft -= skip;
        }
    }
    out.resize(out.size() - outLeft);
    return out;
}

void Report(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

void BM_GBTextToBig5(benchmark::State& state)
{
    MakeInstallation();
    for (auto _ : state)
        benchmark::DoNotOptimize(qvx::GBTextToBig5(GBCorpus()));
    Report(state, GBCorpus().size());
}

void BM_Big5TextToGB(benchmark::State& state)
{
    MakeInstallation();
    for (auto _ : state)
        benchmark::DoNotOptimize(qvx::Big5TextToGB(Big5Corpus()));
    Report(state, Big5Corpus().size());
}

// Takes the text as a function, so registering the benchmark does not build it.
void BM_Iconv(benchmark::State& state, const char* to, const char* from, const std::string& (*corpus)())
{
    iconv_t cd = iconv_open(to, from);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainIconv(cd, corpus()));
    iconv_close(cd);
    Report(state, corpus().size());
}

BENCHMARK(BM_GBTextToBig5)->Unit(benchmark::kMillisecond);
// The captured name makes this BM_Iconv/GBKToBig5, the key that main looks up.
BENCHMARK_CAPTURE(BM_Iconv, GBKToBig5, "BIG5//IGNORE", "GBK", GBCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Big5TextToGB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Iconv, Big5ToGBK, "GBK//IGNORE", "BIG5", Big5Corpus)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = bench::RunBenchmarks(argc, argv);
    // Seconds to milliseconds: 0.05 gives 50. A name that was not run, say because of a filter,
    // reads as 0.
    const auto ms = [&times](const char* name) { return times[name] * 1000; };
    bench::PrintPair("P4", "GBTextToBig5 on 10 MB (iconv GBK to BIG5)", ms("BM_GBTextToBig5"),
                     ms("BM_Iconv/GBKToBig5"), "ms", ">= 3x faster than iconv");
    bench::PrintPair("P4-back", "Big5TextToGB on 10 MB (iconv BIG5 to GBK)", ms("BM_Big5TextToGB"),
                     ms("BM_Iconv/Big5ToGBK"), "ms", "no goal; as fast as P4");
    return 0;
}
