// Applying a language package to a form, beside pugixml parsing the same
// package in the same run: the reader walk over a loaded document, and the
// controller's whole round (name the package, load and parse the file, apply,
// close) as a form does on every show, for forms of 100 to 10,000 components:
// once more on a form that has its texts already, and first on a new form,
// where every label takes a new caption and font and measures itself.
#include "bench/language/PairLine.h"
#include "language/DOMDocument.h"
#include "language/LanguageController.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr int kFormComponents = 200;
constexpr int kLabelsPerPanel = 100;
const int kScales[] = {100, 1000, 10000};

std::string Package(int components)
{
    std::string xml = "<TfrmBench Caption=\"Bench\">\n";
    for (int i = 0; i < components; ++i)
        xml += "  <lbl" + std::to_string(i) + " Caption=\"Label " + std::to_string(i) + "\" Hint=\"Hint "
            + std::to_string(i) + "\" Font.Name=\"Tahoma\" Font.Charset=\"GB2312_CHARSET\"/>\n";
    return xml + "</TfrmBench>\n";
}

// The labels are owned a hundred to a panel: the platform tells every
// component of an owner about each one added or freed, so a form that owned
// 10,000 labels itself would take minutes to build, outside what is measured.
struct BenchForm {
    explicit BenchForm(int components)
    {
        form.SetName("frmBench");
        plat::TPanel* panel = nullptr;
        for (int i = 0; i < components; ++i) {
            if (i % kLabelsPerPanel == 0) {
                panel = new plat::TPanel(&form);
                panel->SetName("pnl" + std::to_string(i / kLabelsPerPanel));
            }
            (new plat::TLabel(panel))->SetName("lbl" + std::to_string(i));
        }
    }
    plat::TForm form{nullptr};
};

// Made once per size, as the benchmark library runs a function several times.
BenchForm& FormOf(int components)
{
    static std::map<int, std::unique_ptr<BenchForm>> forms;
    auto& form = forms[components];
    if (!form)
        form = std::make_unique<BenchForm>(components);
    return *form;
}

void BM_ReadComponent(benchmark::State& state)
{
    const int components = int(state.range(0));
    BenchForm& bench = FormOf(components);
    auto document = qvx::CoDOMDocument();
    if (!document->LoadXML(Package(components), "TfrmBench.Lng"))
        state.SkipWithError(document->Reason().c_str());
    qvx::TLangReader reader(document);
    for (auto _ : state)
        reader.ReadComponent(bench.form);
    state.SetItemsProcessed(state.iterations() * components);
}
BENCHMARK(BM_ReadComponent)->Arg(kFormComponents)->Unit(benchmark::kMicrosecond);

// A scratch folder as the current directory; without an installation the
// package folder is MultiLanguage/ENG/ below it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& package)
        : m_old(std::filesystem::current_path())
        , m_path(std::filesystem::temp_directory_path() / ("qvx-language-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_path / "MultiLanguage/ENG");
        std::ofstream(m_path / "MultiLanguage/ENG/TfrmBench.Lng") << package;
        setenv("QVX_MACHINE_STORE", (m_path / "no-store.ini").c_str(), 1);
        setenv("LC_ALL", "C", 1);
        std::filesystem::current_path(m_path);
    }
    ~ScratchFolder()
    {
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_path);
    }

private:
    std::filesystem::path m_old;
    std::filesystem::path m_path;
};

void ApplyRound(qvx::TQvLangController& controller, plat::TForm& form)
{
    controller.SetLangPackageName("TfrmBench");
    controller.SetActive(true);
    controller.GetReader().ReadComponent(form);
    controller.SetLangPackageName("");
}

// Every round alike: the first, which changes every text, is the
// BM_FirstApply figure and is left out here.
void BM_OpenAndApply(benchmark::State& state)
{
    const int components = int(state.range(0));
    ScratchFolder scratch(Package(components));
    BenchForm& bench = FormOf(components);
    qvx::TQvLangController controller(nullptr);
    ApplyRound(controller, bench.form);
    for (auto _ : state)
        ApplyRound(controller, bench.form);
    state.SetItemsProcessed(state.iterations() * components);
}

// The round a form takes when it is first shown; building and freeing the
// form are outside what is measured.
void BM_FirstApply(benchmark::State& state)
{
    const int components = int(state.range(0));
    ScratchFolder scratch(Package(components));
    qvx::TQvLangController controller(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchForm>(components);
        state.ResumeTiming();
        ApplyRound(controller, bench->form);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * components);
}

// The anchor: pugixml parsing the same package text, nothing else.
void BM_PugixmlParse(benchmark::State& state)
{
    const std::string package = Package(int(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(package.data(), package.size()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ForEachSize(benchmark::internal::Benchmark* b)
{
    b->Arg(kFormComponents);
    for (int n : kScales)
        b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_OpenAndApply)->Apply(ForEachSize);
// Fixed rounds: each needs a form built and freed outside the timing.
constexpr int kFirstApplyRounds = 5;
BENCHMARK(BM_FirstApply)->Apply(ForEachSize)->Iterations(kFirstApplyRounds);
BENCHMARK(BM_PugixmlParse)->Apply(ForEachSize);

} // namespace

int main(int argc, char** argv)
{
    auto times = bench::RunBenchmarks(argc, argv);
    const auto us = [&times](const std::string& name, int n, const std::string& suffix = "") {
        return times[name + "/" + std::to_string(n) + suffix] * 1e6;
    };
    const std::string firstRounds = "/iterations:" + std::to_string(kFirstApplyRounds);
    bench::PrintPair("P6", "apply a package to a 200-component form: load, parse, apply (pugixml parse)",
                     us("BM_OpenAndApply", kFormComponents), us("BM_PugixmlParse", kFormComponents), "us",
                     "<= 3x the parse");
    for (int n : kScales)
        bench::PrintPair("P6-" + std::to_string(n),
                         "the same per component, " + std::to_string(n) + " components (pugixml parse)",
                         us("BM_OpenAndApply", n) / n, us("BM_PugixmlParse", n) / n, "us/component",
                         "linear: the same per component at every size");
    for (int n : kScales)
        bench::PrintPair("P6-first-" + std::to_string(n),
                         "first apply to a new form, per component, " + std::to_string(n)
                             + " components: every label measures its new caption (pugixml parse)",
                         us("BM_FirstApply", n, firstRounds) / n, us("BM_PugixmlParse", n) / n, "us/component",
                         "linear: the same per component at every size");
    return 0;
}
