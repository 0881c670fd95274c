/*
 * Turns a script file into checked steps and plays them against the forms on the screen. Run feeds
 * steps to the front form, but a step that opens a dialog does not return until the dialog ends;
 * meanwhile OnModal takes the following steps for it. Both loops share the cursor m_next, so each
 * step is consumed once, whichever loop gets there first. The first failure is kept in m_error,
 * which makes Done() true and so stops the nested loops as well. The object must outlive the
 * session it drives, since the application's modal hook points to it.
 */
#include "host/ScriptRunner.h"

#include "host/HostSession.h"
#include "host/ModuleRunner.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Handles.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WinControl.h"

#include <fstream>
#include <map>

namespace kestor {

namespace {

using Kind = ScriptStep::Kind;

const std::map<std::string, Kind> kKinds{
    {"answer", Kind::Answer}, {"click", Kind::Click}, {"type", Kind::Type},       {"key", Kind::Key},
    {"wait", Kind::Wait},     {"close", Kind::Close}, {"screenshot", Kind::Screenshot},
};

// Keys are looked up in upper case, so a script may write "enter" or "Enter"; ParseLine and
// Perform must both convert the name the same way.
const std::map<std::string, unsigned> kKeys{
    {"ENTER", plat::VK_RETURN}, {"ESCAPE", plat::VK_ESCAPE}, {"TAB", plat::VK_TAB},   {"SPACE", plat::VK_SPACE},
    {"UP", plat::VK_UP},        {"DOWN", plat::VK_DOWN},     {"LEFT", plat::VK_LEFT}, {"RIGHT", plat::VK_RIGHT},
    {"HOME", plat::VK_HOME},    {"END", plat::VK_END},       {"BACK", plat::VK_BACK}, {"DELETE", plat::VK_DELETE},
    {"F1", plat::VK_F1},        {"F2", plat::VK_F2},         {"F3", plat::VK_F3},     {"F4", plat::VK_F4},
    {"F5", plat::VK_F5},        {"F6", plat::VK_F6},         {"F7", plat::VK_F7},     {"F8", plat::VK_F8},
    {"F9", plat::VK_F9},        {"F10", plat::VK_F10},       {"F11", plat::VK_F11},   {"F12", plat::VK_F12},
};

// The character a real keyboard types with the key, when the key-down
// leaves it to the control; 0 for keys that type nothing.
char KeyChar(unsigned key)
{
    switch (key) {
    case plat::VK_RETURN:
        return '\r';
    case plat::VK_ESCAPE:
        return '\x1B';
    case plat::VK_TAB:
        return '\t';
    case plat::VK_SPACE:
        return ' ';
    case plat::VK_BACK:
        return '\b';
    default:
        return 0;
    }
}

// The first word of the text and what follows it after one run of blanks.
std::pair<std::string, std::string> SplitWord(const std::string& text)
{
    const auto end = text.find_first_of(" \t");
    if (end == std::string::npos)
        return {text, {}};
    const auto rest = text.find_first_not_of(" \t", end);
    return {text.substr(0, end), rest == std::string::npos ? std::string() : text.substr(rest)};
}

// Without a slash and without the two dot names, the name stays inside the folder it is appended
// to.
bool SafeFileName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

ScriptStep ParseLine(const std::string& fileName, int lineNo, const std::string& line)
{
    auto error = [&](const std::string& token, const std::string& why) {
        return plat::Exception(fileName + ":" + std::to_string(lineNo) + ": " + why + " at '" + token + "'");
    };
    // Splitting twice keeps blanks inside typed text: "type edtNote two  words" gives the word
    // "type", the target "edtNote" and the text "two  words".
    const auto [word, rest] = SplitWord(line);
    const auto kind = kKinds.find(plat::LowerCase(word));
    if (kind == kKinds.end())
        throw error(word, "unknown step");
    ScriptStep step;
    step.What = kind->second;
    step.Line = lineNo;
    const auto [target, text] = SplitWord(rest);
    step.Target = target;
    const bool needsTarget = step.What != Kind::Wait && step.What != Kind::Close;
    if (needsTarget && target.empty())
        throw error(word, "the step needs a name");
    if (!needsTarget && !rest.empty())
        throw error(rest, "the step takes no argument");
    // Perform posts the text one byte at a time, so it is converted here to the code page the
    // controls expect. A type step without text is accepted and types nothing.
    if (step.What == Kind::Type)
        step.Text = plat::FromUtf8(text, plat::AnsiCodePage());
    else if (!text.empty())
        throw error(text, "one name expected");
    // Checking the name now lets Perform use kKeys.at() without meeting an unknown key halfway
    // through a session.
    if (step.What == Kind::Key && !kKeys.contains(plat::UpperCase(target)))
        throw error(target, "unknown key");
    if (step.What == Kind::Screenshot && !SafeFileName(target))
        throw error(target, "a file name without folders expected");
    return step;
}

// Message dialogs have no name of their own.
std::string FormLabel(const plat::TCustomForm& form)
{
    return form.Name().empty() ? std::string("dialog") : form.Name();
}

// The active form comes first; without a visible one, the form list is searched from its end. Null
// means that no form is visible.
plat::TCustomForm* FrontForm()
{
    plat::TCustomForm* active = plat::Screen().ActiveForm();
    if (active && active->Visible())
        return active;
    for (int i = plat::Screen().FormCount() - 1; i >= 0; --i)
        if (plat::Screen().Forms(i)->Visible())
            return plat::Screen().Forms(i);
    return nullptr;
}

} // namespace

std::vector<ScriptStep> ParseScript(const std::string& fileName)
{
    std::ifstream in(fileName);
    if (!in)
        throw plat::Exception("Cannot read the script " + fileName);
    std::vector<ScriptStep> steps;
    std::string line;
    // Blank and comment lines are counted too, so the numbers in messages match the file. A "#"
    // after the first word is ordinary text, as in "type edtNo #5".
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        line = plat::Trim(line);
        if (!line.empty() && line.front() != '#')
            steps.push_back(ParseLine(fileName, lineNo, line));
    }
    return steps;
}

ScriptRunner::ScriptRunner(std::string fileName, std::vector<ScriptStep> steps, HostSession& session,
                           ModuleRunner& runner)
    : m_fileName(std::move(fileName))
    , m_steps(std::move(steps))
    , m_session(session)
    , m_runner(runner)
{
    plat::Application().SetModalHook([this](plat::TCustomForm& form) { OnModal(form); });
}

ScriptRunner::~ScriptRunner()
{
    // The hook captured this object, so it must be removed before the object goes.
    plat::Application().SetModalHook(nullptr);
}

void ScriptRunner::Fail(const ScriptStep& step, const std::string& message)
{
    // Later failures are often consequences of the first, so they do not replace it.
    if (m_error.empty())
        m_error = m_fileName + ":" + std::to_string(step.Line) + ": " + message;
}

void ScriptRunner::TakeShots(const std::string& stepLabel)
{
    if (m_shots.empty())
        return;
    ++m_shotCount;
    for (int i = 0; i < plat::Screen().FormCount(); ++i) {
        plat::TCustomForm* form = plat::Screen().Forms(i);
        if (!form->Visible())
            continue;
        const std::string name = (m_shotCount < 10 ? "0" : "") + std::to_string(m_shotCount) + "-" + stepLabel + "-"
                                 + FormLabel(*form) + ".png";
        // A shot that cannot be written is merely logged here, whereas a screenshot step that
        // cannot write its file fails the script.
        if (!form->SaveToPng(m_shots + "/" + name))
            m_session.Log("script: screenshot " + name + " not written");
    }
}

void ScriptRunner::OnModal(plat::TCustomForm& form)
{
    TakeShots("dialog");
    // The steps run on the form until one answers it (a button or the
    // form's own code sets its result) or ends its turn.
    while (!Done() && form.ModalResult() == plat::mrNone) {
        // The cursor moves on before the step runs, because the step may open another dialog whose
        // own OnModal must start with the next step. The reference stays valid, as m_steps does
        // not change while running.
        const ScriptStep& step = m_steps[m_next++];
        const bool goOn = PerformGuarded(step, form);
        TakeShots(std::to_string(step.Line));
        if (!goOn)
            break;
    }
    if (form.ModalResult() != plat::mrNone)
        return;
    // Nobody is there to answer: a dialog left open would stop the session.
    m_session.Log("script: " + FormLabel(form) + " cancelled, "
                  + (Failed() ? "the script failed" : "no step left to answer it"));
    form.SetModalResult(plat::mrCancel);
}

// An error that escapes a step goes where an error of a user's click goes:
// to the application's handler, whose message the next steps can answer.
bool ScriptRunner::PerformGuarded(const ScriptStep& step, plat::TCustomForm& form)
{
    try {
        return Perform(step, form);
    } catch (const std::exception& e) {
        // Logged before the handler runs, since the handler may show a message that consumes
        // further steps. Returning true lets the form's turn go on; the exception alone does not
        // fail the script.
        m_session.Log("script: line " + std::to_string(step.Line) + " raised: " + e.what());
        plat::Application().HandleException(std::current_exception());
        return true;
    }
}

bool ScriptRunner::Perform(const ScriptStep& step, plat::TCustomForm& form)
{
    switch (step.What) {
    case Kind::Answer:
        if (!form.Modal()) {
            Fail(step, "no dialog to answer with " + step.Target);
            return false;
        }
        if (!plat::ClickButton(form, step.Target)) {
            Fail(step, FormLabel(form) + " has no button " + step.Target);
            form.SetModalResult(plat::mrCancel);
        }
        m_session.Log("script: answered " + FormLabel(form) + " with " + step.Target);
        return false;
    case Kind::Click:
    case Kind::Type: {
        // A cast from null gives null, so a missing name and a component that is no control fail
        // alike.
        auto* control = dynamic_cast<plat::TControl*>(form.FindComponent(step.Target));
        if (!control) {
            Fail(step, FormLabel(form) + " has no control " + step.Target);
            return false;
        }
        if (step.What == Kind::Click) {
            // Called directly rather than posted, so a dialog opened by the click runs its steps
            // inside this call.
            control->Click();
            break;
        }
        auto* windowed = dynamic_cast<plat::TWinControl*>(control);
        if (!windowed) {
            Fail(step, step.Target + " takes no typing");
            return false;
        }
        form.FocusControl(windowed);
        // The characters wait in the queue until ProcessMessages at the end of this method.
        // Reading them as unsigned keeps bytes from 0x80 up from turning into negative values; a
        // double-byte character arrives as two messages in order.
        for (unsigned char byte : step.Text)
            plat::PostMessage(windowed->Handle(), plat::WM_CHAR, byte, 0);
        break;
    }
    case Kind::Key: {
        // As the toolkit delivers a real key: the key-down, the character
        // when the key-down left it, the key-up, each to a control still there.
        const unsigned key = kKeys.at(plat::UpperCase(step.Target));
        // Without a focused control the form itself gets the key. The handle is kept because the
        // key-down may destroy the control, after which the pointer must not be used. ENTER sends
        // a key-down, '\r' and a key-up; F5 has no character and sends two messages.
        plat::TWinControl* target = form.FocusedControl() ? form.FocusedControl() : &form;
        const plat::HWND handle = target->Handle();
        const bool handled = plat::SendMessage(handle, plat::WM_KEYDOWN, key, 0) != 0;
        if (!handled && KeyChar(key) && plat::IsWindow(handle))
            plat::SendMessage(handle, plat::WM_CHAR, static_cast<unsigned char>(KeyChar(key)), 0);
        if (plat::IsWindow(handle))
            plat::SendMessage(handle, plat::WM_KEYUP, key, 0);
        break;
    }
    case Kind::Close:
        form.Close();
        if (form.Modal())
            return false;
        // What the close posted (the form's release) is handled before the
        // next step, which would otherwise close the same form again.
        plat::Application().ProcessMessages();
        return true;
    case Kind::Wait:
        if (form.Modal()) {
            // Nobody else ends a modal form in an unattended session.
            plat::Application().ProcessMessages();
            if (form.ModalResult() == plat::mrNone) {
                Fail(step, FormLabel(form) + " is still open");
                form.SetModalResult(plat::mrCancel);
            }
            return false;
        }
        plat::Application().ProcessMessages();
        // Programs whose forms have just gone are freed first, so that they do not make the wait
        // fail.
        m_runner.Reap();
        if (m_runner.AnyOpen())
            Fail(step, "a program form is still open");
        return true;
    case Kind::Screenshot:
        if (m_shots.empty()) {
            Fail(step, "screenshot without --screenshot DIR");
            return false;
        }
        // Saves the one form the step runs on, under the script's own name without a number:
        // "screenshot main" writes main.png.
        if (!form.SaveToPng(m_shots + "/" + step.Target + ".png"))
            Fail(step, "cannot write " + step.Target + ".png");
        break;
    }
    // Click, type, key and screenshot steps end here, so their posted messages take effect before
    // the next step looks at the form.
    plat::Application().ProcessMessages();
    return true;
}

void ScriptRunner::Run()
{
    TakeShots("start");
    while (m_runner.AnyOpen() && !Done()) {
        const ScriptStep& step = m_steps[m_next++];
        // The front form is looked up anew for each step, because the previous one may have closed
        // it or opened another. The result of PerformGuarded is therefore not needed, and the form
        // must not be touched after that call.
        plat::TCustomForm* form = FrontForm();
        if (!form) {
            Fail(step, "no form is shown");
            break;
        }
        PerformGuarded(step, *form);
        TakeShots(std::to_string(step.Line));
        m_runner.Reap();
    }
    if (m_runner.AnyOpen())
        m_session.Log(Failed() ? "script: failed, closing the programs" : "script: ended, closing the programs");
    // A wait holds once the forms have gone; any other step left over is
    // one the programs never saw.
    while (!Done() && m_steps[m_next].What == Kind::Wait)
        ++m_next;
    // Getting here with steps left means no program was open any more. With "wait, click" left
    // over, the wait is skipped and the click is reported.
    if (!Done())
        Fail(m_steps[m_next], "the programs closed before this step ran");
    // The hook is still set and Done() is true by now, so a dialog raised while closing is
    // cancelled rather than left waiting.
    m_runner.CloseAll();
}

} // namespace kestor
