/*
 * Builds an in-memory provider with generated rows and connects a client data set to it through a
 * provider host and a local connection, so benchmarks need no database. The constructor only wires
 * these together; callers open the data set before using EditAll.
 */
#include "bench/db/DataSetFixture.h"

#include "platform/db/Field.h"

#include <string>
#include <vector>

namespace qvxbench {

using namespace plat;

namespace {

constexpr int kFields = 40;

std::shared_ptr<TMemoryProvider> MakeProvider(int rows)
{
    std::vector<TPacketField> fields{{"ID", ftInteger, 0, pfInKey, {}}};
    for (int i = 1; i < kFields; ++i) {
        // Besides the key there are F1 to F19 as strings, F20 to F29 as floats and F30 to F39 as
        // integers. The row loop below repeats these bounds and must change with them.
        const TFieldType type = i < 20 ? ftString : (i < 30 ? ftFloat : ftInteger);
        fields.push_back({"F" + std::to_string(i), type, type == ftString ? 20 : 0, 0, {}});
    }
    auto provider = std::make_shared<TMemoryProvider>(fields);
    for (int r = 0; r < rows; ++r) {
        // Row 3 gets "text 3/5" in F5, 3 * 0.5 + 25 = 26.5 in F25 and 33 in F30.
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

} // namespace

DataSetFixture::DataSetFixture(int rows)
    : m_provider(MakeProvider(rows))
    , m_host(std::make_shared<TProviderHost>())
    , m_module(nullptr)
{
    m_host->AddProvider("pvdMain", m_provider);
    m_connection = new TLocalConnection(&m_module);
    m_connection->SetServerObject(m_host);
    m_cds = new TClientDataSet(&m_module);
    m_cds->SetProviderName("pvdMain");
    m_cds->SetRemoteServer(m_connection);
}

// Changes one string and one float per row. Generated F25 values start at 25, so 1.25 differs from
// each of them. The cursor is left at the end.
void DataSetFixture::EditAll()
{
    TField* text = m_cds->FieldByName("F1");
    TField* number = m_cds->FieldByName("F25");
    m_cds->First();
    while (!m_cds->Eof()) {
        m_cds->Edit();
        text->SetAsString("edited");
        number->SetAsFloat(1.25);
        m_cds->Post();
        m_cds->Next();
    }
}

} // namespace qvxbench
