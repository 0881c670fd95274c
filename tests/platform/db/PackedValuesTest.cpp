/*
 * Packs rows of variants and checks that they unpack to equal values, both as a whole row and one
 * at a time. The rows cover nulls, extreme numbers, a date, strings with odd bytes and a nested
 * array.
 */
#include "platform/db/PackedValues.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Rows whose values as read must come back exactly: type and value.
std::vector<std::vector<Variant>> Rows()
{
    // The string with a zero byte is built with its length, 4, because a plain literal would end
    // at the zero.
    return {
        {},
        {Variant(), Variant::Null(), Variant(true), Variant(false)},
        {Variant(std::numeric_limits<std::int64_t>::min()), Variant(std::numeric_limits<std::int64_t>::max()), Variant(0)},
        {Variant(-0.0), Variant(1e300), Variant(2.5), Variant::FromDate(45000.75)},
        {Variant(""), Variant(std::string("a\0b\xff", 4)), Variant(std::string(127, 'x')), Variant(std::string(300, 'y'))},
        // An array has no packed form: the row keeps its variants.
        {Variant("text"), Variant::ArrayOf({Variant(1), Variant("nested")}), Variant(3)},
    };
}

} // namespace

TEST(PackedValues, EveryValueComesBackWithItsType)
{
    for (const std::vector<Variant>& row : Rows()) {
        const TPackedValues packed(row);
        EXPECT_EQ(packed.Size(), row.size());
        EXPECT_EQ(packed.Empty(), row.empty());
        const std::vector<Variant> unpacked = packed.Unpack();
        ASSERT_EQ(unpacked.size(), row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(unpacked[i], row[i]) << row[i].Describe();
            EXPECT_EQ(packed.At(i), row[i]) << row[i].Describe();
        }
        // The first index past the end must raise; for the empty row that is already index 0.
        EXPECT_THROW(packed.At(row.size()), EVariantError);
    }
}

TEST(PackedValues, ClearedHoldsNothing)
{
    // Row 4 is the one made of strings, the longest of them 300 characters.
    TPackedValues packed(Rows()[4]);
    packed.Clear();
    EXPECT_TRUE(packed.Empty());
    EXPECT_TRUE(packed.Unpack().empty());
}
