#include "platform/rtti/IdentMap.h"

#include <gtest/gtest.h>

#include <optional>

using namespace plat;

namespace {

std::optional<std::int64_t> Ident(const TTypeInfo& type, std::string_view name)
{
    std::int64_t value = -1;
    return IdentToInt(type, name, value) ? std::optional<std::int64_t>(value) : std::nullopt;
}

} // namespace

// Identifiers are found through an index; it must answer as the search of the
// registered list did: any case of ASCII letters, the first entry of a name,
// nothing for near misses, and names beyond ASCII as they are written.
TEST(IdentMap, IdentifiersInAnyCaseFirstEntryWins)
{
    static const TTypeInfo type(TTypeKind::Integer, "TIdentTest");
    RegisterIntegerConsts(type, {{1, "clRed"}, {2, "clGreen"}, {3, "CLRED"}, {4, "cl\xBA\xEC"}, {5, "clBlue"}});
    struct Case {
        std::string_view Name;
        std::optional<std::int64_t> Value;
    } cases[] = {
        {"clRed", 1},      {"CLRED", 1},           {"clgreen", 2},        {"clBlue", 5},
        {"cl\xBA\xEC", 4}, {"clRe", std::nullopt}, {"clRedd", std::nullopt}, {"", std::nullopt},
        {"cl\xBA", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name));
        EXPECT_EQ(Ident(type, c.Name), c.Value);
    }
    std::string name;
    ASSERT_TRUE(IntToIdent(type, 3, name));
    EXPECT_EQ(name, "CLRED");

    // A new map replaces the old one, index and all.
    RegisterIntegerConsts(type, {{9, "clBlack"}});
    EXPECT_EQ(Ident(type, "clRed"), std::nullopt);
    EXPECT_EQ(Ident(type, "CLBLACK"), 9);
}
