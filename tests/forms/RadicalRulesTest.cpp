/*
 * Checks the functions that derive program IDs, rights sets and help keys from short texts. Rights
 * sets are compared as ascending lists of member numbers: MembersOf reads the decoded set into
 * one, while Range and Join build the expected one. Where a table of inputs is used, a failing row
 * prints its input.
 */
#include "forms/RadicalRules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace qvx {
namespace {

std::vector<int> MembersOf(const TRightsSet& set)
{
    std::vector<int> members;
    for (int i = 0; i < 64; ++i)
        if (set.test(std::size_t(i)))
            members.push_back(i);
    return members;
}

std::vector<int> Range(int first, int last, std::vector<int> without = {})
{
    std::vector<int> members;
    for (int i = first; i <= last; ++i)
        if (std::find(without.begin(), without.end(), i) == without.end())
            members.push_back(i);
    return members;
}

// Sorting matches the ascending order of MembersOf. Duplicates stay, so parts that overlap would
// never equal a set's members.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    return a;
}

TEST(ProgramIDOfModule, DigitsEndTheID)
{
    // The ID ends at its digits: libWOPI27C.so.1 loses lib, the C and what follows, leaving
    // WOPI27. A name without digits or without an extension gives an empty ID.
    struct Case {
        const char* File;
        const char* ID;
    } cases[] = {
        {"WOPI27C.dll", "WOPI27"},
        {"/opt/qvx/client/WOPI27C.dll", "WOPI27"},
        {"ABC12X.DLL", "ABC12"},
        {"ABC.DLL", ""},
        {"WOPI27C", ""},
        {"abc12x.dll", "ABC12"},
        {"/opt/qvx/client/libWOPI27C.so", "WOPI27"},
        {"libWOPI27C.so.1", "WOPI27"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramIDOfModule(c.File), c.ID) << c.File;
}

TEST(DecodeRightsText, FullRightsSetEverythingButTheReadOnlyGroups)
{
    const TRightsSet set = DecodeRightsText(",Y,y,XYYYYYYYYYYY,YYYYYYY,YYYYYYY");
    EXPECT_EQ(MembersOf(set), Join(Range(0, 14), Range(30, 59, {34, 35})));
}

TEST(DecodeRightsText, ReadOnlyGroupsTakeThePlaceOfEditableOnes)
{
    // Counting the X as 0, characters 6 and 7 are R here, which grants 34 and 35 where Y would
    // grant 32 and 33.
    const TRightsSet set = DecodeRightsText(",Y,y,XYYYYYRRYYYY,YYYYYYY,YYYYYYY");
    EXPECT_EQ(MembersOf(set), Join(Range(0, 14), Range(30, 59, {32, 33})));
}

TEST(DecodeRightsText, MembersByField)
{
    // The second and third fields must be exactly Y or y, so YY grants nothing; in the later
    // fields a small y does not count.
    struct Case {
        const char* Rights;
        std::vector<int> Granted; // beyond 0 to 14 and 37
    } cases[] = {
        {",N,N,XNNNNNNNNNNN,NNNNNNN,NNNNNNN", {}},
        {",y,Y,,,", {30, 31}},
        {",YY,yes,,,", {}},
        {",,,Xyyyyyyyyyyy,yyyyyyy,yyyyyyy", {}},
        {",,,XY,,", {38}},
        {",,,XNNNNNNNY,,", {36}},
        {",,,XNNNNNNNNYNY,,", {43, 45}},
        {",,,,NY,", {47}},
        {",,,,,NNNNNNY", {59}},
        {",,,XNNNNNYR,,", {32, 35}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MembersOf(DecodeRightsText(c.Rights)), Join(Join(Range(0, 14), {37}), c.Granted)) << c.Rights;
}

TEST(DecodeRightsText, FewerThanSixFieldsGrantNothingTheyLack)
{
    EXPECT_EQ(MembersOf(DecodeRightsText("X")), Join(Range(0, 14), {37}));
    EXPECT_EQ(MembersOf(DecodeRightsText(",Y")), Join(Range(0, 14), {30, 37}));
    EXPECT_EQ(MembersOf(DecodeRightsText(",,,XYYYYYY")), Join(Range(0, 14), {32, 37, 38, 39, 40, 41, 42}));
}

TEST(DecodeRightsText, EmptyTextGrantsOnlyMembers15To29)
{
    // Empty text is a case of its own: even a lone X grants 0 to 14 and 37, which this does not.
    EXPECT_EQ(MembersOf(DecodeRightsText("")), Range(15, 29));
    EXPECT_EQ(MembersOf(CreatedRightsSet()), Join(Range(0, 14), Range(22, 59)));
}

TEST(ContextHelpKey, TypeDigitByTheFourthCharacter)
{
    struct Case {
        const char* ID;
        const char* Key;
    } cases[] = {
        {"ABCI05", "1105"},
        {"abci05", "1105"},
#ifdef QVX_LINE7
        {"ABCQ05", ""},
        {"ABCA05", "6105"},
        {"ABCM27", "8127"},
#else
        {"ABCQ05", "1405"},
        {"ABCA05", "6405"},
        {"ABCM27", "8427"},
#endif
        {"ABCR05", ""},
        {"ABC", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContextHelpKey(c.ID), c.Key) << c.ID;
}

TEST(FieldHelpKey, DigitsOfTheFieldName)
{
    // The key, the given character and the field name's last three characters are joined: 1105, 1
    // and 011.
    EXPECT_EQ(FieldHelpKey("1105", '1', "MB011"), "11051011");
    EXPECT_EQ(FieldHelpKey("1105", '2', "MB002"), "11052002");
#ifdef QVX_LINE7
    EXPECT_EQ(FieldHelpKey("1105", '1', "UDF01"), "11051F01");
#else
    EXPECT_EQ(FieldHelpKey("1105", '1', "UDF01"), "");
    EXPECT_EQ(FieldHelpKey("1105", '1', "MB"), "");
#endif
}

} // namespace
} // namespace qvx
