/*
 * Tests the colouring of a form's controls by the data fields they are bound to. The fixture gives
 * the bound controls the window colour first, so one that was passed over still shows clWindow.
 * One test uses an ordinary colour, which leaves the combo box, radio group and TFDbCheckBox
 * alone; the other uses the choice colour, which reaches them too.
 */
#include "controls/DataFieldColors.h"

#include "controls/FDbChkBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/dbctrls/DBCheckBox.h"
#include "platform/ui/dbctrls/DBComboBox.h"
#include "platform/ui/dbctrls/DBEdit.h"
#include "platform/ui/dbctrls/DBRadioGroup.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

using namespace plat;

// A form owning controls bound to MB001 of every kind the colouring
// distinguishes, and an edit bound to MB002.
class SetColorByDataFieldsTest : public ::testing::Test {
protected:
    SetColorByDataFieldsTest()
    {
        // The controls get an owner but no parent, so they can only be found through the
        // components the form owns.
        edit1 = Bind(new TDBEdit(&form), "MB001");
        edit2 = Bind(new TDBEdit(&form), "mb002");
        combo = Bind(new TDBComboBox(&form), "MB001");
        group = Bind(new TDBRadioGroup(&form), "MB001");
        flag = Bind(new TFDbCheckBox(&form), "MB001");
        box = Bind(new TDBCheckBox(&form), "MB001");
        // A component without a data field, which the function has to pass over.
        new TLabel(&form);
    }

    template <class T>
    static T* Bind(T* control, const char* field)
    {
        control->SetDataField(field);
        control->SetColor(clWindow);
        return control;
    }

    // Owns the controls and frees them, so the pointers below are never deleted.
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
    // Names are compared without their surrounding spaces and without regard to case: " mb001 "
    // finds the controls bound to MB001.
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
    // A null form has to be accepted; the test passes if the call returns.
    SetColorByDataFields(nullptr, "MB001", ",", clRed);
}

} // namespace
} // namespace qvx
