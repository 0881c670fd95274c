/*
 * Checks what a controller reports and keeps while its form is shown, hidden, closed, run modally
 * or freed, whether the controller, the user or the host starts it. Each test begins with an
 * initialised controller and an empty log, acts, and mostly compares the log, where the form's own
 * events alternate with the numbered notifications. A close sent to the window finishes only when
 * messages are processed, so those tests pump the queue before they look at the end state.
 */
#include "module/DLLMTCtrller.h"

#include "tests/module/ControllerFixture.h"

#include "platform/core/CodePage.h"
#include "platform/core/MachineStore.h"
#include "platform/core/OSServices.h"
#include "platform/ui/Handles.h"
#include "platform/ui/Screen.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qvx::test {
namespace {

using namespace plat;
using ::testing::ElementsAre;

class MTCtrllerLifecycle : public ControllerFixture {
protected:
    void SetUp() override
    {
        // A failure here keeps the test body from running, so the tests can use the form without
        // checking for it. The log is then emptied, so that entries from initialising do not
        // count.
        ASSERT_EQ(Start(), 0);
        log.clear();
    }
};

TEST_F(MTCtrllerLifecycle, ShowingAndHidingAreReportedAfterTheFormsOwnHandlers)
{
    controller->SetVisible(true);
    EXPECT_TRUE(controller->GetVisible());
    controller->SetVisible(false);
    EXPECT_FALSE(controller->GetVisible());
    controller->SetVisible(true);
    // Each form event is followed by its own notification: 272 for show and 288 for hide here, 320
    // for close and 304 for destroy in the tests below.
    EXPECT_THAT(log, ElementsAre("form show", "notify 272", "form hide", "notify 288", "form show", "notify 272"));
}

TEST_F(MTCtrllerLifecycle, GetHandleNamesTheFormsWindow)
{
    HWND handle = controller->GetHandle();
    EXPECT_NE(handle, 0);
    EXPECT_EQ(FindControl(handle), &Form());
}

TEST_F(MTCtrllerLifecycle, SetVisibleRestoresAMinimisedFormAndActivatesIt)
{
    controller->SetVisible(true);
    Form().SetWindowState(TWindowState::wsMinimized);
    // Another form takes the activation first; otherwise the last check could hold without
    // SetVisible doing anything.
    auto* other = new TForm(nullptr);
    other->Show();
    ASSERT_EQ(Screen().ActiveForm(), other);
    controller->SetVisible(true);
    EXPECT_TRUE(Form().Visible());
    EXPECT_EQ(Form().WindowState(), TWindowState::wsNormal);
    // Visibility and window state are expected at once, the activation only after the queue has
    // run.
    Application().ProcessMessages();
    EXPECT_EQ(Screen().ActiveForm(), &Form());
    other->Free();
}

// The process ANSI code page for one test, through a machine store of its own.
class TAnsiCodePageScope {
public:
    explicit TAnsiCodePageScope(int codePage)
        : m_store(TempFolder() + "module_store_" + std::to_string(::getpid()) + ".ini")
    {
        // The text is copied, since the pointer from getenv may not survive the setenv below.
        if (const char* old = std::getenv("QVX_MACHINE_STORE"))
            m_previous = old;
        TMachineStoreWriter writer(m_store);
        writer.WriteInteger("SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP", codePage);
        writer.Save();
        ::setenv("QVX_MACHINE_STORE", m_store.c_str(), 1);
        // The reset must follow the switch of the variable, here and in the destructor, so that
        // the code page is next read from the store then in force.
        ResetAnsiCodePage();
    }
    ~TAnsiCodePageScope()
    {
        if (m_previous)
            ::setenv("QVX_MACHINE_STORE", m_previous->c_str(), 1);
        else
            ::unsetenv("QVX_MACHINE_STORE");
        ResetAnsiCodePage();
        // The file goes last, when the variable no longer names it.
        std::remove(m_store.c_str());
    }

private:
    std::string m_store;
    // Empty means the variable was not set before, and it is then removed again instead of being
    // set to an empty text.
    std::optional<std::string> m_previous;
};

TEST_F(MTCtrllerLifecycle, GetReturnTextDecodesTheFormsTextInTheAnsiCodePage)
{
    // The scope lasts to the end of the test, so the GB bytes are decoded while the ANSI code page
    // is GB.
    TAnsiCodePageScope gb(CP_GB);
    Form().ReturnText = FromUtf8("工单 done", CP_GB);
    std::u16string text;
    controller->GetReturnText(text);
    EXPECT_EQ(text, u"工单 done");
}

TEST_F(MTCtrllerLifecycle, CloseFormAsksTheFormFirstUnlessSilent)
{
    controller->SetVisible(true);
    log.clear();
    controller->CloseForm(0);
    // With 0 the form's close handler runs first; the hide and the destruction follow within the
    // same call, without pumping messages.
    EXPECT_THAT(log, ElementsAre("form close", "notify 320", "form hide", "notify 288", "form destroy", "notify 304"));
    EXPECT_TRUE(controller->IsFormClosed());
    EXPECT_EQ(TTestProgramForm::LiveCount, 0);
}

TEST_F(MTCtrllerLifecycle, ASilentCloseOfAVisibleFormReportsTheHideAndTheEnd)
{
    controller->SetVisible(true);
    log.clear();
    controller->CloseForm(1);
    // With 1 the close event and its 320 are missing, but the visible form still reports its hide.
    EXPECT_THAT(log, ElementsAre("form hide", "notify 288", "form destroy", "notify 304"));
    EXPECT_EQ(TTestProgramForm::LiveCount, 0);
}

TEST_F(MTCtrllerLifecycle, ASilentCloseOfAHiddenFormReportsOnlyTheEnd)
{
    // The form was never shown in this test, so there is no hide to report.
    controller->CloseForm(1);
    EXPECT_THAT(log, ElementsAre("form destroy", "notify 304"));
}

TEST_F(MTCtrllerLifecycle, TheFormsReturnValuesOutliveIt)
{
    Form().ReturnCode = 7;
    Form().ReturnValue = "chosen";
    controller->CloseForm(1);
    // The form is gone here, so both values must have been taken over by the controller before it
    // was freed.
    EXPECT_EQ(controller->ReturnCode, 7);
    EXPECT_EQ(controller->ReturnValue, Variant("chosen"));
}

TEST_F(MTCtrllerLifecycle, AFormTheUserClosesFreesItself)
{
    controller->SetVisible(true);
    Form().ReturnCode = 3;
    HWND handle = controller->GetHandle();
    log.clear();
    SendMessage(handle, WM_CLOSE);
    // SendMessage returns after the close handler has run; the hide and the destruction are still
    // waiting in the queue.
    EXPECT_THAT(log, ElementsAre("form close", "notify 320"));
    Application().ProcessMessages();
    EXPECT_THAT(log, ElementsAre("form close", "notify 320", "form hide", "notify 288", "form destroy", "notify 304"));
    EXPECT_TRUE(controller->IsFormClosed());
    EXPECT_EQ(controller->GetHandle(), 0);
    Variant info;
    // Without a form the controller answers -1 here and 0 as the handle, while the return code
    // remains readable.
    EXPECT_EQ(controller->GetProgramInfo(info), -1);
    EXPECT_EQ(controller->ReturnCode, 3);
    EXPECT_EQ(TTestProgramForm::LiveCount, 0);
}

TEST_F(MTCtrllerLifecycle, AFormThatOnlyHidesOnCloseStays)
{
    // This setting is static, but it does not reach the next test, because the fixture's
    // constructor resets it.
    TTestProgramForm::Behaviour.CloseAction = TCloseAction::caHide;
    controller->SetVisible(true);
    log.clear();
    SendMessage(controller->GetHandle(), WM_CLOSE);
    Application().ProcessMessages();
    EXPECT_THAT(log, ElementsAre("form close", "notify 320", "form hide", "notify 288"));
    EXPECT_FALSE(controller->IsFormClosed());
}

// The form asked to be freed later on close; closing it at once leaves the
// deferred freeing nothing to do.
TEST_F(MTCtrllerLifecycle, RunModalHandsBackTheValueAndFreesTheFormAtOnce)
{
    // The fixture's modal hook calls this in place of a user; setting the modal result ends the
    // run.
    answerProgramForm = [](TTestProgramForm& form) {
        form.ReturnValue = "picked";
        form.SetModalResult(mrOk);
    };
    Variant result;
    controller->RunModal(result);
    EXPECT_EQ(result, Variant("picked"));
    EXPECT_TRUE(controller->IsFormClosed());
    EXPECT_EQ(TTestProgramForm::LiveCount, 0);
    // The close is logged twice: the first ends the modal run and hides the form, the second comes
    // before the form is freed and finds it already hidden, so no second hide appears.
    EXPECT_THAT(log, ElementsAre("form show", "notify 272", "form close", "notify 320", "form hide", "notify 288",
                                 "form close", "notify 320", "form destroy", "notify 304"));
    Application().ProcessMessages();
    EXPECT_EQ(Count("form destroy"), 1);
}

TEST_F(MTCtrllerLifecycle, FreeingTheControllerClosesItsForm)
{
    controller->SetVisible(true);
    log.clear();
    // Gives the same sequence as CloseForm(0): the form is asked, not closed silently.
    controller.reset();
    EXPECT_THAT(log, ElementsAre("form close", "notify 320", "form hide", "notify 288", "form destroy", "notify 304"));
    EXPECT_EQ(TTestProgramForm::LiveCount, 0);
}

// A host may be done with the controller as soon as the form is gone.
TEST_F(MTCtrllerLifecycle, TheHostMayFreeTheControllerOnTheLastNotification)
{
    // The controller is destroyed inside its own notification, so its code must not touch its
    // members once this call returns.
    controller->OnNotify = [this](std::int32_t code, TDLLBaseController*) {
        log.push_back("notify " + std::to_string(code));
        if (code == kNotifyFormDestroy)
            controller.reset();
    };
    controller->SetVisible(true);
    SendMessage(controller->GetHandle(), WM_CLOSE);
    Application().ProcessMessages();
    EXPECT_EQ(controller, nullptr);
    // A second 304 would mean that destroying the controller tried to end the form again.
    EXPECT_EQ(Count("notify 304"), 1);
    EXPECT_EQ(TTestProgramForm::LiveCount, 0);
}

TEST_F(MTCtrllerLifecycle, CloseFormOnTheLastNotificationDoesNothing)
{
    controller->OnNotify = [this](std::int32_t code, TDLLBaseController*) {
        log.push_back("notify " + std::to_string(code));
        if (code == kNotifyFormDestroy) {
            // The form already counts as closed during its last notification, so the nested
            // CloseForm finds nothing to do and the log gains no further entries.
            EXPECT_TRUE(controller->IsFormClosed());
            controller->CloseForm(0);
        }
    };
    controller->CloseForm(1);
    EXPECT_THAT(log, ElementsAre("form destroy", "notify 304"));
}

} // namespace
} // namespace qvx::test
