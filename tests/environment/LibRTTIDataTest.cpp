/*
 * Checks how AssignFieldText writes a text into a dataset field: cut to the field's size without
 * splitting a double-byte character, past a read-only flag that is put back afterwards, and
 * through the edit text for numbers. Each test works on one appended record with a text, an
 * integer and a memo field.
 */
#include "environment/LibRTTI.h"

#include "environment/GBText.h"
#include "platform/db/BlobFields.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "tests/environment/TestInstallation.h"

#include <gtest/gtest.h>

#include <string>

namespace qvx {
namespace {

using namespace plat;

// A record of NAME (text 9), CODE (integer), NOTE (memo) under code page 936.
class AssignFieldTextTest : public ::testing::Test {
protected:
    AssignFieldTextTest()
    {
        installation.SetCodePage(936);
        cds.FieldDefs().Add("NAME", ftString, 9);
        cds.FieldDefs().Add("CODE", ftInteger);
        cds.FieldDefs().Add("NOTE", ftMemo, 4);
        cds.CreateDataSet();
        // Leaves the new record in edit state, so the tests can assign fields at once.
        cds.Append();
    }

    TField& Field(const char* name) { return *cds.FieldByName(name); }

    test::TestInstallation installation;
    TClientDataSet cds{nullptr};
};

TEST_F(AssignFieldTextTest, CutsBeforeADoubleByteCharacterThatWouldNotFit)
{
    const std::string five = GBText(u8"设置工单系");
    ASSERT_EQ(five.size(), 10u);
    struct Case {
        std::string text;
        std::string stored;
    };
    // The field holds 9 bytes. Five characters take 10, and a cut at 9 would split the fifth, so 8
    // stay. With a leading "a" the same four characters end exactly at 9.
    for (const Case& c : {Case{five, five.substr(0, 8)}, Case{"abcdefghijkl", "abcdefghi"},
                          Case{"a" + five, "a" + five.substr(0, 8)}, Case{five.substr(0, 8), five.substr(0, 8)}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_TRUE(AssignFieldText(&Field("NAME"), c.text, true));
        EXPECT_EQ(Field("NAME").AsString(), c.stored);
    }
    EXPECT_TRUE(AssignFieldText(&Field("NOTE"), five, false));
    EXPECT_EQ(Field("NOTE").AsString(), five) << "a memo is never cut";
}

TEST_F(AssignFieldTextTest, WritesAReadOnlyFieldAndLeavesItReadOnly)
{
    Field("NAME").SetReadOnly(true);
    EXPECT_TRUE(AssignFieldText(&Field("NAME"), "kept", false));
    EXPECT_EQ(Field("NAME").AsString(), "kept");
    EXPECT_TRUE(Field("NAME").ReadOnly());
}

TEST_F(AssignFieldTextTest, NumbersGoThroughTheEditTextWhenAsked)
{
    Field("CODE").SetReadOnly(true);
    EXPECT_TRUE(AssignFieldText(&Field("CODE"), "42", true));
    EXPECT_EQ(Field("CODE").AsInteger(), 42);
    // The refused text must leave both the old value 42 and the read-only flag as they were.
    EXPECT_THROW(AssignFieldText(&Field("CODE"), "4x", true), EConvertError);
    EXPECT_EQ(Field("CODE").AsInteger(), 42);
    EXPECT_TRUE(Field("CODE").ReadOnly()) << "restored when the field refuses the text";
    EXPECT_FALSE(AssignFieldText(nullptr, "1", true));
}

} // namespace
} // namespace qvx
