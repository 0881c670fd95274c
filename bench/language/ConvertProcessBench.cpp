// Whole processes on the same 10 MB of GB text, each beside its anchor in the
// same run: `pivotra convert --tables` beside `iconv -c`, and the translator
// library converting the text in one call beside the pipeline
// `iconv | opencc -c s2tw.json | iconv`. Time is wall-clock from start to
// exit; memory is the peak resident size of the largest process.
//
// Run without arguments. With "--translate-once IN OUT" or "--translate-lines
// IN OUT" the program is the library's caller: it converts IN into OUT with
// one GBtoBIG5 call for the whole text, as a program holding a whole text
// would, or a megabyte of lines at a time, as a program converting a file
// would.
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
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    double Seconds = 0;
    double CpuSeconds = 0; // user and system, all processes together
    double PeakMiB = 0;
};

double Seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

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
    return {elapsed.count(), Seconds(usage.ru_utime) + Seconds(usage.ru_stime), double(usage.ru_maxrss) / 1024.0};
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

// One call into a buffer of twice the text, as the module's binding gives;
// not zero-filled, so it is resident only where the result is written.
bool Translate(std::string_view text, std::FILE* out)
{
    std::size_t length = text.size() * 2 + 16;
    const std::unique_ptr<char[]> buffer(new char[length]);
    return GBtoBIG5(text.data(), text.size(), buffer.get(), &length) == RAZARODEZO_OK &&
           std::fwrite(buffer.get(), 1, length, out) == length;
}

int TranslateOnce(const char* in, const char* out)
{
    const std::string text = ReadFile(in);
    std::FILE* file = std::fopen(out, "wb");
    const bool written = file && Translate(text, file);
    return file && std::fclose(file) == 0 && written ? 0 : 1;
}

int TranslateLines(const char* in, const char* out)
{
    std::FILE* source = std::fopen(in, "rb");
    std::FILE* target = std::fopen(out, "wb");
    bool ok = source && target;
    std::string pending;
    char block[1 << 16];
    std::size_t got;
    while (ok && (got = std::fread(block, 1, sizeof block, source)) > 0) {
        pending.append(block, got);
        const std::size_t lineEnd = pending.size() >= (1 << 20) ? pending.rfind('\n') : std::string::npos;
        if (lineEnd != std::string::npos) {
            ok = Translate(std::string_view(pending).substr(0, lineEnd + 1), target);
            pending.erase(0, lineEnd + 1);
        }
    }
    ok = ok && Translate(pending, target);
    if (source)
        std::fclose(source);
    return target && std::fclose(target) == 0 && ok ? 0 : 1;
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
    if (argc == 4 && std::strcmp(argv[1], "--translate-lines") == 0)
        return TranslateLines(argv[2], argv[3]);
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

        const std::string pipeline =
            "iconv -f GBK -t UTF-8 <" + in + " | opencc -c s2tw.json | iconv -c -f UTF-8 -t BIG5 >" + out;
        const std::string self = Quote(bin / "language_process_bench");
        const auto [lines, piped] = Paired(self + " --translate-lines " + in + " " + out, pipeline, 1);
        bench::PrintPair("P5", "translator GBtoBIG5 on 10 MB GB, a megabyte of lines a call, whole process "
                               "(iconv | opencc | iconv)",
                         lines.Seconds, piped.Seconds, "s", ">= 1.5x faster than the pipeline");
        bench::PrintPair("P5-cpu", "the same, processor time of all processes (the pipeline's three)",
                         lines.CpuSeconds, piped.CpuSeconds, "s", "no goal; the library's pieces share up to 4 cores");
        bench::PrintPair("P5-mem", "the same, peak resident memory (the pipeline's largest process)", lines.PeakMiB,
                         piped.PeakMiB, "MiB", "<= 2x the pipeline's");
        const Outcome once = RunShell(self + " --translate-once " + in + " " + out);
        bench::PrintPair("P5-once", "the whole 10 MB in one call: peak resident memory, of which 20 MiB are the "
                                    "caller's text and result (the pipeline's largest process)",
                         once.PeakMiB, piped.PeakMiB, "MiB", "no goal; bounded by the caller's own buffers");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
