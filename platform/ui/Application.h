#pragma once

#include "platform/classes/Component.h"

#include <exception>
#include <functional>
#include <string>

namespace plat {

class TCustomForm;

// Sees every modal form after it is shown and before its loop runs; it may
// answer the form by setting its ModalResult or clicking one of its
// buttons (ClickButton), or leave it to the user.
using TModalHook = std::function<void(TCustomForm& form)>;

// The program's event loop, its main form, modal loops and hints.
class TApplication : public TComponent {
    PLAT_CLASS(TApplication)

    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    // Creates a form owned by the application; the first one becomes the main form.
    template <class F>
    F* CreateForm()
    {
        auto* form = new F(this);
        if (!m_mainForm)
            m_mainForm = form;
        form->DoCreate();
        return form;
    }
    TCustomForm* MainForm() const { return m_mainForm; }
    void SetMainForm(TCustomForm* form) { m_mainForm = form; }

    // Shows the main form and handles events until Terminate.
    void Run();
    // Handles what is pending and returns.
    void ProcessMessages();
    // Waits for events, then handles them and the posted messages.
    void HandleMessage();
    void Terminate();
    bool Terminated() const { return m_terminated; }
    // Lets Run start again after Terminate (tests, scripted sessions).
    void ResetTerminated() { m_terminated = false; }

    // The loop of one modal form: the hook first, then events until done()
    // says the form is answered.
    void RunModal(TCustomForm& form, const std::function<bool()>& done);
    // Returns the hook that was installed.
    TModalHook SetModalHook(TModalHook hook);
    const TModalHook& ModalHook() const { return m_modalHook; }
    int ModalLevel() const { return m_modalLevel; }

    // An error that escaped an event handler: the silent abort ends
    // quietly, others go to OnException or an error message box.
    void HandleException(std::exception_ptr error);
    std::function<void(const std::exception&)> OnException;

    const std::string& Title() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    std::string ExeName() const;
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool showHint) { m_showHint = showHint; }
    int HintPause() const { return m_hintPause; }
    void SetHintPause(int ms);
    int HintHidePause() const { return m_hintHidePause; }
    void SetHintHidePause(int ms) { m_hintHidePause = ms; }

private:
    TCustomForm* m_mainForm = nullptr;
    bool m_terminated = false;
    TModalHook m_modalHook;
    int m_modalLevel = 0;
    std::string m_title;
    bool m_showHint = true;
    int m_hintPause = 500;
    int m_hintHidePause = 2500;
};

// The process's application object.
TApplication& Application();

// Clicks the button of that name (any case) among the form's components;
// false when the form has none. Modal hooks answer dialogs with it.
bool ClickButton(TCustomForm& form, const std::string& name);

} // namespace plat
