#include "environment/LibRTTI.h"

#include "controls/FDbChkBox.h"
#include "environment/GBText.h"
#include "platform/db/BlobFields.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DBCheckBox.h"
#include "platform/db/DBComboBox.h"
#include "platform/db/DBEdit.h"
#include "platform/db/DBRadioGroup.h"
#include "platform/db/Field.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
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
    EXPECT_THROW(AssignFieldText(&Field("CODE"), "4x", true), EConvertError);
    EXPECT_EQ(Field("CODE").AsInteger(), 42);
    EXPECT_TRUE(Field("CODE").ReadOnly()) << "restored when the field refuses the text";
    EXPECT_FALSE(AssignFieldText(nullptr, "1", true));
}

// A form owning controls bound to MB001 of every kind the colouring
// distinguishes, and an edit bound to MB002.
class SetColorByDataFieldsTest : public ::testing::Test {
protected:
    SetColorByDataFieldsTest()
    {
        edit1 = Bind(new TDBEdit(&form), "MB001");
        edit2 = Bind(new TDBEdit(&form), "mb002");
        combo = Bind(new TDBComboBox(&form), "MB001");
        group = Bind(new TDBRadioGroup(&form), "MB001");
        flag = Bind(new TFDbCheckBox(&form), "MB001");
        box = Bind(new TDBCheckBox(&form), "MB001");
        new TLabel(&form);
    }

    template <class T>
    static T* Bind(T* control, const char* field)
    {
        control->SetDataField(field);
        control->SetColor(clWindow);
        return control;
    }

    TForm form{nullptr};
    TDBEdit* edit1 = nullptr;
    TDBEdit* edit2 = nullptr;
    TDBComboBox* combo = nullptr;
    TDBRadioGroup* group = nullptr;
    TFDbCheckBox* flag = nullptr;
    TDBCheckBox* box = nullptr;
};

TEST_F(SetColorByDataFieldsTest, ABlankNameEndsTheListAndChoicesKeepTheirColour)
{
    const TColor yellow = RGB(255, 255, 175);
    SetColorByDataFields(&form, " mb001 , ,MB002", ",", yellow);
    EXPECT_EQ(edit1->Color(), yellow);
    EXPECT_EQ(box->Color(), yellow) << "the standard data-aware check box is no exception";
    EXPECT_EQ(edit2->Color(), clWindow) << "MB002 comes after the blank name";
    for (TControl* choice : std::initializer_list<TControl*>{combo, group, flag})
        EXPECT_EQ(choice->Color(), clWindow) << choice->ClassName();
}

TEST_F(SetColorByDataFieldsTest, TheChoiceColourReachesEveryBoundControl)
{
    SetColorByDataFields(&form, "MB001;MB002", ";", kBoundChoiceColor);
    EXPECT_EQ(kBoundChoiceColor, 0x00C8C800);
    for (TControl* control : std::initializer_list<TControl*>{edit1, edit2, combo, group, flag, box})
        EXPECT_EQ(control->Color(), kBoundChoiceColor) << control->ClassName();
    SetColorByDataFields(nullptr, "MB001", ",", clRed);
}

} // namespace
} // namespace qvx
