// Applying a language package to a form of 200 components: the reader walk
// over a loaded document, and the controller's whole round (load the file,
// then apply), as a form does on every show.
#include "language/DOMDocument.h"
#include "language/LanguageController.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr int kComponents = 200;

std::string Package()
{
    std::string xml = "<TfrmBench Caption=\"Bench\">\n";
    for (int i = 0; i < kComponents; ++i)
        xml += "  <lbl" + std::to_string(i) + " Caption=\"Label " + std::to_string(i) + "\" Hint=\"Hint "
            + std::to_string(i) + "\" Font.Name=\"Tahoma\" Font.Charset=\"GB2312_CHARSET\"/>\n";
    return xml + "</TfrmBench>\n";
}

struct BenchForm {
    BenchForm()
    {
        form.SetName("frmBench");
        for (int i = 0; i < kComponents; ++i)
            (new plat::TLabel(&form))->SetName("lbl" + std::to_string(i));
    }
    plat::TForm form{nullptr};
};

void BM_ReadComponent(benchmark::State& state)
{
    BenchForm bench;
    auto document = qvx::CoDOMDocument();
    if (!document->LoadXML(Package(), "TfrmBench.Lng"))
        state.SkipWithError(document->Reason().c_str());
    qvx::TLangReader reader(document);
    for (auto _ : state)
        reader.ReadComponent(bench.form);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_ReadComponent)->Unit(benchmark::kMillisecond);

// A scratch folder as the current directory; without an installation the
// package folder is MultiLanguage/ENG/ below it.
class ScratchFolder {
public:
    ScratchFolder()
        : m_old(std::filesystem::current_path())
        , m_path(std::filesystem::temp_directory_path() / ("qvx-language-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_path / "MultiLanguage/ENG");
        std::ofstream(m_path / "MultiLanguage/ENG/TfrmBench.Lng") << Package();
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

void BM_OpenAndApply(benchmark::State& state)
{
    ScratchFolder scratch;
    BenchForm bench;
    auto* controller = new qvx::TQvLangController(&bench.form);
    for (auto _ : state) {
        controller->SetLangPackageName("TfrmBench");
        controller->SetActive(true);
        controller->GetReader().ReadComponent(bench.form);
        controller->SetLangPackageName("");
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_OpenAndApply)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
