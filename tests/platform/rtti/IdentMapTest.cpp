#include "platform/rtti/IdentMap.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

// The index reads a name a word at a time and its last bytes in pieces that
// may overlap: at every length the other case finds the entry and a change
// of any one byte finds none.
TEST(IdentMap, EveryLengthAndEveryByteCounts)
{
    static const TTypeInfo type(TTypeKind::Integer, "TIdentLengths");
    const std::string alphabet = "abcdefghijklmnopqrstuvw";
    std::vector<std::string> names;
    for (std::size_t length = 1; length <= alphabet.size(); ++length)
        names.push_back(alphabet.substr(0, length));
    std::vector<TIdentMapEntry> entries;
    for (std::size_t i = 0; i < names.size(); ++i)
        entries.push_back({static_cast<std::int64_t>(i), names[i].c_str()});
    RegisterIntegerConsts(type, entries);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        std::string upper = names[i];
        for (char& c : upper)
            c = static_cast<char>(c - 'a' + 'A');
        EXPECT_EQ(Ident(type, upper), static_cast<std::int64_t>(i));
        for (std::size_t at = 0; at < names[i].size(); ++at) {
            std::string changed = names[i];
            changed[at] = 'x';
            EXPECT_EQ(Ident(type, changed), std::nullopt) << "byte " << at;
        }
    }
}
