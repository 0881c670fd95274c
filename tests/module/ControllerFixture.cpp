/*
 * Builds and clears away the surroundings of a controller under test: a host object, the
 * registered form class and a modal hook. The form class, its log pointer and its behaviour are
 * shared by the whole process, so they are set anew for each fixture. Form events and
 * notifications land in one log, which lets tests check their order. Start must come before Form.
 */
#include "tests/module/ControllerFixture.h"

#include "platform/ui/Control.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cstdlib>

namespace qvx::test {

using namespace plat;

namespace {

// Tests need no display; a platform chosen in the environment is kept.
const bool kOffscreen = [] {
    // The last argument, 0, leaves an existing value alone.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();

} // namespace

Variant StartParams()
{
    return Variant::ArrayOf({"DS", "QVX01", "QVXDB", 0, Variant::CreateArray({{0, 0}, {0, 4}})});
}

ControllerFixture::ControllerFixture()
    : controller(std::make_unique<TDLLMTCtrller>())
    , manager(std::make_shared<TTestManager>(8000))
{
    frmRadicalClass = &CreateProgramForm<TTestProgramForm>;
    TTestProgramForm::Log = &log;
    TTestProgramForm::Behaviour = {};
    controller->Manager = Variant(std::static_pointer_cast<IDispatch>(manager));
    // The sender is compared with a captured pointer because unique_ptr's reset clears the member
    // before deleting, and closing the form still notifies then.
    controller->OnNotify = [this, expected = controller.get()](std::int32_t code, TDLLBaseController* sender) {
        EXPECT_EQ(sender, expected);
        log.push_back("notify " + std::to_string(code));
    };
    m_previousHook = Application().SetModalHook([this](TCustomForm& form) {
        if (auto* program = dynamic_cast<TTestProgramForm*>(&form)) {
            // A failed assertion leaves the hook here, before the empty function would be called
            // and throw.
            ASSERT_TRUE(answerProgramForm) << "the program form ran modally unanswered";
            answerProgramForm(*program);
            return;
        }
        auto* message = dynamic_cast<TControl*>(form.FindComponent("Message"));
        dialogs.push_back(message ? message->Caption() : "(no message)");
        EXPECT_TRUE(ClickButton(form, "OK"));
    });
}

ControllerFixture::~ControllerFixture()
{
    // The controller goes first, while the log and the hook are still in place for what its form
    // reports.
    controller.reset();
    Application().SetModalHook(m_previousHook);
    // Deliver what the forms posted before they went.
    Application().ProcessMessages();
    EXPECT_EQ(TTestProgramForm::LiveCount, 0) << "a program form outlived its controller";
    TTestProgramForm::Log = nullptr;
    frmRadicalClass = nullptr;
}

std::int32_t ControllerFixture::Start()
{
    return controller->Initialize(StartParams());
}

TTestProgramForm& ControllerFixture::Form() const
{
    // The reference cast throws if the form is of another class.
    return dynamic_cast<TTestProgramForm&>(controller->Form->AsForm());
}

int ControllerFixture::Count(const std::string& entry) const
{
    return int(std::count(log.begin(), log.end(), entry));
}

} // namespace qvx::test
