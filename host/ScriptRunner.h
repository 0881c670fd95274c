#pragma once

#include <string>
#include <vector>

namespace plat {
class TCustomForm;
}

namespace kestor {

class HostSession;
class ModuleRunner;

// One step of a session script (docs/host.md).
struct ScriptStep {
    enum class Kind { Answer, Click, Type, Key, Wait, Close, Screenshot };
    Kind What = Kind::Wait;
    std::string Target; // button, control, key or file name
    std::string Text;   // typed text, in the process code page
    int Line = 0;
};

// Parses a script: one step a line, "#" starts a comment line. Raises
// plat::Exception naming the file, the line and the token.
std::vector<ScriptStep> ParseScript(const std::string& fileName);

// Runs a script against the shell's forms: dialogs are answered in the
// application's modal hook, other steps act on the form in front through
// posted window messages.
class ScriptRunner {
public:
    ScriptRunner(std::string fileName, std::vector<ScriptStep> steps, HostSession& session, ModuleRunner& runner);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Every form is saved as a PNG there after each step; empty: no shots.
    void SetScreenshotFolder(std::string folder) { m_shots = std::move(folder); }
    // Runs the steps while programs are open; closes what is left at the end.
    void Run();
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }

private:
    void OnModal(plat::TCustomForm& form);
    // Runs one step on the form; false when it ends the form's turn.
    bool Perform(const ScriptStep& step, plat::TCustomForm& form);
    bool PerformGuarded(const ScriptStep& step, plat::TCustomForm& form);
    void Fail(const ScriptStep& step, const std::string& message);
    void TakeShots(const std::string& stepLabel);
    bool Done() const { return m_next >= m_steps.size() || Failed(); }

    std::string m_fileName;
    std::vector<ScriptStep> m_steps;
    std::size_t m_next = 0;
    HostSession& m_session;
    ModuleRunner& m_runner;
    std::string m_shots;
    int m_shotCount = 0;
    std::string m_error;
};

} // namespace kestor
