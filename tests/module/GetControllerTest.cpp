/*
 * Checks what GetController hands out without a controller class, after a recorded load failure
 * and after normal registration. The tests change state shared by the whole process, so the
 * fixture restores DLLControllerClass and the load failure test clears its own text.
 */
#include "module/DLLFunc.h"
#include "module/DLLMTCtrller.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

#include <memory>

namespace qvx {
namespace {

// The class in force is saved when the fixture is constructed, before the test body, and restored
// by the destructor, even when a failed assertion leaves the body early.
class GetControllerTest : public ::testing::Test {
protected:
    ~GetControllerTest() override { DLLControllerClass = m_saved; }

private:
    TDLLControllerClass m_saved = DLLControllerClass;
};

TEST_F(GetControllerTest, WithoutAControllerClassRaisesTheInternalError)
{
    DLLControllerClass = nullptr;
    try {
        std::unique_ptr<TDLLBaseController> controller(GetController());
        FAIL() << "no error";
    } catch (const plat::Exception& error) {
        EXPECT_EQ(error.Message(), "QVX DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible");
    }
}

// A library whose main block could not bind what it needs (the glyph
// library) hands out no controller and says why, each time it is asked.
TEST_F(GetControllerTest, ALibraryThatFailedToLoadRefusesWithItsReason)
{
    RegisterDLLMTCtrller();
    ModuleLoadFailure() = "Load Library libZoVazI5.so Error!";
    for (int i = 0; i < 2; ++i) {
        try {
            std::unique_ptr<TDLLBaseController> controller(GetController());
            // Unlike FAIL(), this does not return, so the text is still cleared below and cannot
            // make later tests fail.
            ADD_FAILURE() << "a controller despite the failure";
        } catch (const plat::Exception& error) {
            EXPECT_EQ(error.Message(), "Load Library libZoVazI5.so Error!");
        }
    }
    ModuleLoadFailure().clear();
    std::unique_ptr<TDLLBaseController> controller(GetController());
    EXPECT_NE(controller, nullptr);
}

TEST_F(GetControllerTest, AnswersANewMasterTableControllerEachTime)
{
    RegisterDLLMTCtrller();
    std::unique_ptr<TDLLBaseController> first(GetController());
    std::unique_ptr<TDLLBaseController> second(GetController());
    ASSERT_NE(dynamic_cast<TDLLMTCtrller*>(first.get()), nullptr);
    // Both controllers are alive at once, so different addresses prove two separate objects.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->IsFormClosed());
    EXPECT_EQ(first->ReturnCode, 0);
    EXPECT_TRUE(first->ReturnValue.IsEmpty());
    EXPECT_TRUE(first->Manager.IsEmpty());
    EXPECT_FALSE(first->OnNotify.Assigned());
}

} // namespace
} // namespace qvx
