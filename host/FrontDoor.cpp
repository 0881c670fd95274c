/*
 * Leads the user through a modal login and then runs the message loop for the program menu by
 * hand. The session that the login fills supplies the menu's programs, and the runner holds the
 * menu's window handle while the loop runs. Hiding or closing the menu ends the loop.
 */
#include "host/FrontDoor.h"

#include "host/HostSession.h"
#include "host/LoginForm.h"
#include "host/ModuleRunner.h"
#include "host/ProgramMenuForm.h"
#include "platform/ui/Application.h"

namespace kestor {

namespace {

bool RunLogin(HostSession& session, const std::string& shots)
{
    plat::TModalHook previous;
    // ShowModal returns only once the window has closed, so the picture has to be taken from
    // inside it, through this hook.
    if (!shots.empty())
        previous = plat::Application().SetModalHook([&shots](plat::TCustomForm& form) {
            form.SaveToPng(shots + "/login.png");
        });
    auto* login = new TLoginForm(nullptr, session, LastLogin::Read());
    plat::TModalResult answer = plat::mrCancel;
    try {
        answer = login->ShowModal();
    } catch (...) {
        login->Free();
        throw;
    }
    login->Free();
    if (!shots.empty())
        plat::Application().SetModalHook(previous);
    return answer == plat::mrOk;
}

} // namespace

int RunFrontDoor(HostSession& session, ModuleRunner& runner, const std::string& shots)
{
    if (!RunLogin(session, shots)) {
        session.Log("login window closed without a login");
        return 0;
    }
    session.Log("logged in " + session.User() + " " + session.Company());
    auto* menu = new TProgramMenuForm(nullptr, session, runner, session.Programs());
    runner.HostWindow = menu->Handle();
    menu->Show();
    // Handles the messages already waiting, so that the menu can paint before it is saved.
    plat::Application().ProcessMessages();
    if (!shots.empty())
        menu->SaveToPng(shots + "/menu.png");
    while (menu->Visible()) {
        plat::Application().HandleMessage();
        runner.Reap();
    }
    // Cleared before Free, so that the runner is not left with the handle of a destroyed window.
    runner.HostWindow = 0;
    menu->Free();
    session.Log("program menu closed");
    return 0;
}

} // namespace kestor
