/*
 * Runs the application's message loop and the modal loops nested in it. Run and RunModal both go
 * through HandleMessage, which lets the widget set process its events and then dispatches posted
 * messages. They share the terminated flag, so one Terminate ends the main loop and every modal
 * loop inside it.
 */
#include "platform/ui/Application.h"

#include "platform/core/OSServices.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Handles.h"
#include "platform/ui/WidgetSet.h"

namespace plat {

const TClassInfo& TApplication::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TApplication, TComponent>("TApplication").Build();
    return info;
}

TApplication::TApplication(TComponent* owner)
    : TComponent(owner)
{
    // Notices of the layers below the toolkit reach a desktop user in a box.
    SetNoticeHandler([](const std::string& text, const std::string& caption) {
        MessageBox(text, caption, MB_OK | MB_ICONINFORMATION);
    });
}

TApplication::~TApplication() = default;

void TApplication::Run()
{
    if (m_mainForm && !m_mainForm->Visible())
        m_mainForm->Show();
    while (!m_terminated)
        HandleMessage();
}

void TApplication::ProcessMessages()
{
    WidgetSet().ProcessEvents(false);
    DispatchPostedMessages();
}

void TApplication::HandleMessage()
{
    // The argument is true only when no posted message is pending; otherwise the dispatch below
    // has work to do already.
    WidgetSet().ProcessEvents(!HasPostedMessages());
    DispatchPostedMessages();
}

void TApplication::Terminate()
{
    // Set before the wake-up, so that a loop resumed by it finds the flag.
    m_terminated = true;
    WidgetSet().WakeUp();
}

void TApplication::RunModal(TCustomForm& form, const std::function<bool()>& done)
{
    ++m_modalLevel;
    // Lowers the level again on every way out, including an exception from the hook, from done or
    // from a message.
    struct Level {
        int& level;
        ~Level() { --level; }
    } level{m_modalLevel};
    if (m_modalHook) {
        // A copy, so that a hook that replaces itself stays alive while it runs.
        TModalHook hook = m_modalHook;
        // Runs before done is first asked, so a hook that completes the form keeps the loop from
        // starting.
        hook(form);
    }
    while (!done()) {
        // Leaves although done still answers false, so a return does not prove that the form was
        // completed.
        if (m_terminated)
            return;
        HandleMessage();
    }
}

TModalHook TApplication::SetModalHook(TModalHook hook)
{
    // After the swap the parameter holds the previous hook, which the caller can put back later.
    std::swap(hook, m_modalHook);
    return hook;
}

void TApplication::HandleException(std::exception_ptr error)
{
    try {
        // Needs a non-null error. EAbort is dropped silently, and its handler stands first because
        // the first match wins; anything not derived from std::exception passes on to the caller.
        std::rethrow_exception(error);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        if (OnException)
            OnException(e);
        else
            MessageDlg(e.what(), TMsgDlgType::mtError, mbOK, 0);
    }
}

void TApplication::SetHintPause(int ms)
{
    m_hintPause = std::max(ms, 0);
    WidgetSet().SetHintPause(m_hintPause);
}

std::string TApplication::ExeName() const
{
    return ExecutableFileName();
}

TApplication& Application()
{
    // Never destroyed: forms and windows may outlive static destruction order.
    static TApplication* application = new TApplication(nullptr);
    return *application;
}

bool ClickButton(TCustomForm& form, const std::string& name)
{
    // An unknown name and a component that is no control both end as null here and return false.
    auto* button = dynamic_cast<TControl*>(form.FindComponent(name));
    if (!button)
        return false;
    button->Click();
    return true;
}

} // namespace plat
