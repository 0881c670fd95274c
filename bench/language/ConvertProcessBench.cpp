// Whole processes on the same 10 MB of GB text, each beside its anchor in the
// same run: `pivotra convert --tables` beside `iconv -c`, and the translator
// library converting the text in one call beside the pipeline
// `iconv | opencc -c s2tw.json | iconv`. Time is wall-clock from start to
// exit; memory is the peak resident size of the largest process.
//
// Run without arguments. With "--translate-once IN OUT" the program is the
// library's caller: it reads IN, converts it with one GBtoBIG5 call into a
// buffer of its own and writes OUT, as a program holding a whole text would.
#include "bench/language/BenchCorpus.h"
#include "bench/language/PairLine.h"
#include "translator/Razarodezo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    double Seconds = 0;
    double PeakMiB = 0;
};

// The command through /bin/sh; its peak is the largest of the processes it
// waited for.
Outcome RunShell(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        throw std::runtime_error("cannot run " + command);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("failed: " + command);
    return {elapsed.count(), double(usage.ru_maxrss) / 1024.0};
}

// The median of a few runs of each, taken in turns so that a change of the
// machine's load reaches both alike.
std::pair<Outcome, Outcome> Paired(const std::string& ours, const std::string& anchor, int runs)
{
    std::vector<Outcome> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(RunShell(ours));
        b.push_back(RunShell(anchor));
    }
    const auto median = [](std::vector<Outcome> v) {
        std::sort(v.begin(), v.end(), [](const Outcome& x, const Outcome& y) { return x.Seconds < y.Seconds; });
        return v[v.size() / 2];
    };
    return {median(a), median(b)};
}

std::string Quote(const fs::path& path)
{
    return "'" + path.string() + "'";
}

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int TranslateOnce(const char* in, const char* out)
{
    const std::string text = ReadFile(in);
    std::size_t length = text.size() * 2 + 16;
    // Not zero-filled: a caller's buffer is resident only where it is written.
    const std::unique_ptr<char[]> buffer(new char[length]);
    if (GBtoBIG5(text.data(), text.size(), buffer.get(), &length) != RAZARODEZO_OK)
        return 1;
    std::FILE* file = std::fopen(out, "wb");
    const bool written = file && std::fwrite(buffer.get(), 1, length, file) == length;
    return file && std::fclose(file) == 0 && written ? 0 : 1;
}

class Scratch {
public:
    Scratch() : m_path(fs::temp_directory_path() / ("qvx-convert-bench-" + std::to_string(getpid())))
    {
        fs::create_directories(m_path);
    }
    ~Scratch() { fs::remove_all(m_path); }
    fs::path operator/(const char* name) const { return m_path / name; }

private:
    fs::path m_path;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--translate-once") == 0)
        return TranslateOnce(argv[2], argv[3]);
    try {
        const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
        const std::string pivotra = Quote(bin / "pivotra");
        Scratch scratch;
        bench::WriteFile((scratch / "gb.txt").string(), bench::GBCorpus());
        const std::string in = Quote(scratch / "gb.txt");
        const std::string out = Quote(scratch / "out.txt");
        // A "Language" file as installations get it.
        RunShell(pivotra + " language build " + Quote(scratch / "Language") + " >/dev/null");

        const auto [tables, iconv] =
            Paired(pivotra + " convert gb2big5 --tables --language " + Quote(scratch / "Language") + " <" + in +
                       " >" + out,
                   "iconv -c -f GBK -t BIG5 <" + in + " >" + out, 5);
        bench::PrintPair("P4'", "pivotra convert --tables on 10 MB, whole process (iconv -c)", tables.Seconds,
                         iconv.Seconds, "s", ">= 1x iconv -c (no slower)");

        const auto [library, pipeline] =
            Paired(Quote(bin / "language_process_bench") + " --translate-once " + in + " " + out,
                   "iconv -f GBK -t UTF-8 <" + in + " | opencc -c s2tw.json | iconv -c -f UTF-8 -t BIG5 >" + out, 1);
        bench::PrintPair("P5", "translator GBtoBIG5 on 10 MB GB in one call, whole process (iconv | opencc | iconv)",
                         library.Seconds, pipeline.Seconds, "s", ">= 1.5x faster than the pipeline");
        bench::PrintPair("P5-mem", "the same, peak resident memory (largest process of the pipeline)",
                         library.PeakMiB, pipeline.PeakMiB, "MiB", "<= 2x the pipeline's");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
