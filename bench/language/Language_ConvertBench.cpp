// Throughput of the "Language" table conversions over a 10 MB text, beside
// iconv converting the same bytes and the translator library.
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
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t CorpusSize = 10 * 1024 * 1024;

// A fixed pseudo-random text: mostly hanzi, some full-width punctuation,
// ASCII words and line breaks, the way form and message texts look.
std::string Corpus(unsigned (*hanzi)(std::uint32_t), unsigned (*symbol)(std::uint32_t))
{
    std::string text;
    text.reserve(CorpusSize + 16);
    std::uint32_t state = 20261218;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    while (text.size() < CorpusSize) {
        const std::uint32_t r = next();
        const unsigned kind = r % 100;
        if (kind < 72 || kind >= 98) {
            const unsigned code = kind < 72 ? hanzi(next()) : symbol(next());
            text += static_cast<char>(code >> 8);
            text += static_cast<char>(code & 0xFF);
        } else if (kind < 96) {
            text += static_cast<char>('a' + r / 100 % 26);
        } else {
            text += kind == 96 ? "\r\n" : " ";
        }
    }
    return text;
}

unsigned GBHanzi(std::uint32_t r)
{
    const unsigned lead = 0xB0 + r % 39; // the frequent level-1 rows B0..D6
    return lead << 8 | (0xA1 + r / 39 % 94);
}

unsigned GBSymbol(std::uint32_t r)
{
    return (r % 2 ? 0xA1 : 0xA3) << 8 | (0xA1 + r / 2 % 94);
}

unsigned Big5Hanzi(std::uint32_t r)
{
    const unsigned row = r / 38 % 157;
    return (0xA4 + r % 38) << 8 | (row < 63 ? 0x40 + row : 0xA1 + row - 63); // frequent A440..C9FE
}

unsigned Big5Symbol(std::uint32_t r)
{
    return 0xA1 << 8 | (0x40 + r % 63);
}

const std::string& GBCorpus()
{
    static const std::string corpus = Corpus(GBHanzi, GBSymbol);
    return corpus;
}

const std::string& Big5Corpus()
{
    static const std::string corpus = Corpus(Big5Hanzi, Big5Symbol);
    return corpus;
}

// A throw-away installation whose client folder holds a generated
// "Language" file, found the way the system finds it.
void MakeInstallation()
{
    static bool made = false;
    if (made)
        return;
    const auto root = std::filesystem::temp_directory_path() / ("qvx-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "client");
    {
        const qvx::TTranslator translator;
        std::ofstream(root / "client" / "Language", std::ios::binary) << pivotra::BuildLanguageFile(translator);
    }
    std::ofstream(root / "machine.ini") << "[Software\\QVX\\Pivotra]\nClientPath=" << (root / "client").string()
                                        << "/\n";
    ::setenv("QVX_MACHINE_STORE", (root / "machine.ini").c_str(), 1);
    qvx::GBTextToBig5("");  // loads the tables
    std::filesystem::remove_all(root);
    made = true;
}

// iconv with nothing around it, told to leave out what it cannot convert
// ("//IGNORE"); glibc still stops at such a character now and then, and is
// called again from there.
std::string PlainIconv(iconv_t cd, const std::string& input)
{
    std::string out(input.size() * 2, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        const std::size_t before = inLeft;
        if (iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1) || errno != EILSEQ)
            break;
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

void BM_Iconv(benchmark::State& state, const char* to, const char* from, const std::string& (*corpus)())
{
    iconv_t cd = iconv_open(to, from);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainIconv(cd, corpus()));
    iconv_close(cd);
    Report(state, corpus().size());
}

void BM_TranslatorGBToBig5(benchmark::State& state)
{
    const qvx::TTranslator translator;
    for (auto _ : state)
        benchmark::DoNotOptimize(translator.GBToBig5(GBCorpus()));
    Report(state, GBCorpus().size());
}

BENCHMARK(BM_GBTextToBig5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Iconv, GBKToBig5, "BIG5//IGNORE", "GBK", GBCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Big5TextToGB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Iconv, Big5ToGBK, "GBK//IGNORE", "BIG5", Big5Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslatorGBToBig5)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
