/*
 * Checks how a delta reader hands out the rows of a delta packet once a callback has accepted the
 * packet's field descriptors. The fixture supplies that callback and counts its calls, which makes
 * the reader's memory of the last accepted descriptors visible. One test walks through repeated
 * and changed descriptors, the other mixes broken packets with a good one.
 */
#include "platform/db/DeltaReader.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

TPacketField Field(const std::string& name, TFieldType type)
{
    TPacketField field;
    field.Name = name;
    field.DataType = type;
    field.Size = type == ftString ? 10 : 0;
    return field;
}

// Both lists have the same names and length; they differ only in the type of FLAG, so a comparison
// by name or count would take one for the other.
const std::vector<TPacketField> kServed{Field("COMPANY", ftString), Field("FLAG", ftFloat)};
const std::vector<TPacketField> kOther{Field("COMPANY", ftString), Field("FLAG", ftString)};

Variant Delta(const std::vector<TPacketField>& fields)
{
    Variant values = MakeList(static_cast<int>(fields.size()));
    Variant rows = MakeList(1);
    rows.At(0) = EncodeDeltaRow(1, usModified, values, values);
    return MakeDeltaPacket(EncodeFields(fields), std::move(rows));
}

// A reader whose provider serves kServed, counting how often it is asked.
class DeltaReaderTest : public ::testing::Test {
protected:
    int asked = 0;
    TDeltaReader reader{[this](const std::vector<TPacketField>& fields) {
        ++asked;
        // The size is compared first, so fields[1] is not read from a shorter list.
        return fields.size() == kServed.size() && fields[1].DataType == ftFloat;
    }};
};

} // namespace

// The fields are checked once while they stay the same, and again whenever
// they change; what was refused is never kept as accepted.
TEST_F(DeltaReaderTest, OnlyAcceptedDescriptorsAreKept)
{
    struct Step {
        const std::vector<TPacketField>* Fields;
        bool Accepted;
        int AskedSoFar;
    };
    // Step 3 is refused and step 4 asks again, giving 3 calls. Step 5 adds none, because the
    // earlier acceptance of kServed outlives both refusals.
    const Step steps[] = {
        {&kServed, true, 1},
        {&kServed, true, 1},
        {&kOther, false, 2},
        {&kOther, false, 3},
        {&kServed, true, 3},
    };
    int i = 0;
    for (const Step& step : steps) {
        const Variant delta = Delta(*step.Fields);
        const Variant* rows = reader.Rows(delta);
        EXPECT_EQ(rows != nullptr, step.Accepted) << "step " << i;
        if (rows) {
            // The result points into delta itself, so the packet has to outlive its use.
            EXPECT_EQ(rows, &delta.At(2)) << "step " << i;
        }
        EXPECT_EQ(asked, step.AskedSoFar) << "step " << i;
        ++i;
    }
}

TEST_F(DeltaReaderTest, MalformedDeltasAreRefusedBeforeAndAfterAnAcceptedOne)
{
    auto malformed = [] {
        std::vector<Variant> deltas;
        deltas.push_back(Variant("QVXDELTA1"));
        deltas.push_back(Variant::ArrayOf({Variant("QVXDATA1"), EncodeFields(kServed), MakeList(0)}));
        deltas.push_back(Variant::ArrayOf({Variant(kDeltaPacketTag), Variant(), MakeList(0)}));
        deltas.push_back(Variant::ArrayOf({Variant(kDeltaPacketTag), EncodeFields(kServed), Variant(1)}));
        return deltas;
    };
    // In round 1 the last packet carries descriptors the reader has already accepted, yet its rows
    // are no list and it must still be refused.
    for (int round = 0; round < 2; ++round) {
        for (const Variant& delta : malformed())
            EXPECT_THROW(reader.Rows(delta), EDatabaseError) << delta.Describe() << " in round " << round;
        ASSERT_NE(reader.Rows(Delta(kServed)), nullptr);
    }
}
