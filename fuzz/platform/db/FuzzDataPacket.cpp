// Any bytes as a msgpack variant (as the application server's answers
// arrive) taken as a data packet by a client dataset, as a delta by the
// in-memory provider and as an error list. Only the platform's errors may
// come out; a packet that opens must survive its own round trip.
#include "platform/automation/WireVariant.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataPacket.h"
#include "platform/db/Field.h"
#include "platform/db/MemoryProvider.h"
#include "platform/rtti/Object.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace plat;

class NoObjects : public WireObjectMapper {
public:
    std::uint64_t ObjectToId(const DispatchRef&) override { std::abort(); }
    DispatchRef IdToObject(std::uint64_t id) override { throw EOleError("Unknown object id " + std::to_string(id)); }
};

std::string Packed(const Variant& value)
{
    NoObjects mapper;
    WireBuffer buffer;
    PackVariant(buffer, value, mapper);
    return buffer.Bytes;
}

void ReadEveryField(TClientDataSet& dataSet)
{
    dataSet.First();
    while (!dataSet.Eof()) {
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            try {
                (void)dataSet.Fields(i)->DisplayText();
                (void)dataSet.Fields(i)->Text();
            } catch (const Exception&) {
                // a value of another type than its column: the field says so
            }
        }
        dataSet.Next();
    }
}

void AsDataPacket(const Variant& packet)
{
    TComponent owner(nullptr);
    auto* dataSet = new TClientDataSet(&owner);
    try {
        dataSet->SetData(packet);
    } catch (const Exception&) {
        return;
    }
    ReadEveryField(*dataSet);
    const Variant data = dataSet->Data();
    auto* copy = new TClientDataSet(&owner);
    copy->SetData(data);
    // Compared as the wire carries them: a NaN is never equal to itself,
    // and must still come back as it was.
    if (Packed(copy->Data()) != Packed(data))
        std::abort();
    (void)dataSet->Delta();
}

void AsDelta(const Variant& delta)
{
    TMemoryProvider provider({{"ID", ftInteger, 0, pfInKey, {}},
                              {"NAME", ftString, 10, 0, {}},
                              {"LINES", ftDataSet, 0, 0, {{"LINE", ftInteger, 0, pfInKey, {}}}}});
    provider.AddRow({Variant(1), Variant("a"), Variant()});
    int errorCount = 0;
    Variant ownerData;
    try {
        DecodeReconcileList(provider.ApplyUpdates(delta, -1, errorCount, ownerData));
    } catch (const Exception&) {
    }
    try {
        DecodeReconcileList(delta);
    } catch (const Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Variant value;
    try {
        // Checked as the remoting reader checks a message before a packet reaches a dataset.
        NoObjects mapper;
        value = UnpackVariant(std::string_view(reinterpret_cast<const char*>(data), size), mapper, "input");
    } catch (const std::exception&) {
        return 0; // not a variant at all
    }
    AsDataPacket(value);
    AsDelta(value);
    return 0;
}
