#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/db/MemoryProvider.h"
#include "platform/db/ProviderHost.h"
#include "platform/db/RemoteServer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace plat;

constexpr int kRows = 10000;
constexpr int kFields = 40;

// 40 columns: a key, 19 texts, 10 numbers with fractions and 10 whole numbers.
std::shared_ptr<TMemoryProvider> MakeProvider()
{
    std::vector<TPacketField> fields{{"ID", ftInteger, 0, pfInKey, {}}};
    for (int i = 1; i < kFields; ++i) {
        const TFieldType type = i < 20 ? ftString : (i < 30 ? ftFloat : ftInteger);
        fields.push_back({"F" + std::to_string(i), type, type == ftString ? 20 : 0, 0, {}});
    }
    auto provider = std::make_shared<TMemoryProvider>(fields);
    for (int r = 0; r < kRows; ++r) {
        std::vector<Variant> row{Variant(r)};
        for (int i = 1; i < kFields; ++i) {
            if (i < 20)
                row.emplace_back("text " + std::to_string(r) + "/" + std::to_string(i));
            else if (i < 30)
                row.emplace_back(r * 0.5 + i);
            else
                row.emplace_back(r + i);
        }
        provider->AddRow(std::move(row));
    }
    return provider;
}

class Setup {
public:
    Setup()
        : provider(MakeProvider())
        , host(std::make_shared<TProviderHost>())
        , module(nullptr)
    {
        host->AddProvider("pvdMain", provider);
        connection = new TLocalConnection(&module);
        connection->SetServerObject(host);
        cds = new TClientDataSet(&module);
        cds->SetProviderName("pvdMain");
        cds->SetRemoteServer(connection);
    }

    void EditAll()
    {
        TField* text = cds->FieldByName("F1");
        TField* number = cds->FieldByName("F25");
        cds->First();
        while (!cds->Eof()) {
            cds->Edit();
            text->SetAsString("edited");
            number->SetAsFloat(1.25);
            cds->Post();
            cds->Next();
        }
    }

    std::shared_ptr<TMemoryProvider> provider;
    std::shared_ptr<TProviderHost> host;
    TComponent module;
    TLocalConnection* connection = nullptr;
    TClientDataSet* cds = nullptr;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_OpenClientDataSet(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        s.cds->Open();
        benchmark::DoNotOptimize(s.cds->RecordCount());
        state.PauseTiming();
        s.cds->Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_OpenClientDataSet)->Unit(benchmark::kMillisecond);

void BM_ScrollThrough(benchmark::State& state)
{
    Setup& s = Shared();
    s.cds->Open();
    TField* field = s.cds->FieldByName("F5");
    for (auto _ : state) {
        std::size_t bytes = 0;
        s.cds->First();
        while (!s.cds->Eof()) {
            bytes += field->AsString().size();
            s.cds->Next();
        }
        benchmark::DoNotOptimize(bytes);
    }
    s.cds->Close();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ScrollThrough)->Unit(benchmark::kMillisecond);

void BM_EditAndPostEveryRow(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        s.cds->Open();
        state.ResumeTiming();
        s.EditAll();
        state.PauseTiming();
        s.cds->Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_EditAndPostEveryRow)->Unit(benchmark::kMillisecond);

void BM_BuildDelta(benchmark::State& state)
{
    Setup& s = Shared();
    s.cds->Open();
    s.EditAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.cds->Delta());
    s.cds->Close();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BuildDelta)->Unit(benchmark::kMillisecond);

void BM_ApplyEveryRow(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        s.cds->Open();
        s.EditAll();
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.cds->ApplyUpdates(0));
        state.PauseTiming();
        s.cds->Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ApplyEveryRow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
