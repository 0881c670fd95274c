/*
 * Takes the shell from its command line to an exit code. main settles usage errors, help, version
 * and the display first; RunShell then builds log, session, manager and runner and hands over to
 * the front door or to RunProgram, which logs in, starts one program and stays until it closes or
 * its script ends. Manager, runner and script work on the same session, and ShellParts ties the
 * runner to it for exactly its own lifetime.
 */
#include "host/DisplayCheck.h"
#include "host/FrontDoor.h"
#include "host/HostSession.h"
#include "host/Manager.h"
#include "host/ModuleRunner.h"
#include "host/ScriptRunner.h"
#include "host/ShellLog.h"
#include "host/ShellOptions.h"
#include "platform/automation/OleClassRegistry.h"
#include "platform/core/Exception.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace {

// These values become the process's exit status. Code 2 covers a display problem and an exception
// that reaches main as well.
enum ExitCode { kOk = 0, kUsage = 1, kNoInstallation = 2, kLoginRefused = 3, kNotStarted = 4, kScriptFailed = 5 };

// The first line of standard input; on a terminal with echo off after a prompt.
std::string ReadPassword(bool fromStdin)
{
    const bool terminal = !fromStdin && isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::cerr << "Password: " << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        // Only ECHO is cleared, and in a copy, so line editing goes on working and the saved
        // settings can be put back after the read.
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string password;
    std::getline(std::cin, password);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cerr << "\n";
    }
    // Input with CRLF line ends keeps its '\r' after getline: "abc\r" becomes "abc".
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return password;
}

// One program from the command line: the password from standard input,
// then the program, driven by a script or left to the user.
int RunProgram(const kestor::ShellOptions& options, kestor::HostSession& session, kestor::ModuleRunner& runner)
{
    // Parsed before the password is read, so an exception from the script leaves no login behind.
    std::vector<kestor::ScriptStep> steps;
    if (session.ScriptMode)
        steps = kestor::ParseScript(options.Script);

    std::string password = ReadPassword(options.PasswordStdin);
    const int login = session.Login(options.User, options.Company, password);
    // Done before the result is looked at, so a refused login passes through here too.
    std::fill(password.begin(), password.end(), '\0');
    if (login != 0) {
        std::cerr << "kestor: login of " << options.User << " in " << options.Company << " refused (code " << login
                  << ")\n";
        session.Log("login of " + options.User + " in " + options.Company + " refused (code " + std::to_string(login)
                    + ")");
        return kLoginRefused;
    }
    session.Log("logged in " + options.User + " " + options.Company);

    std::unique_ptr<kestor::ScriptRunner> script;
    if (session.ScriptMode) {
        script = std::make_unique<kestor::ScriptRunner>(options.Script, steps, session, runner);
        script->SetScreenshotFolder(options.ScreenshotFolder);
    }
    kestor::RunRequest request;
    request.ProgramId = options.Program;
    request.Modal = options.Modal;
    plat::Variant result;
    const int status = runner.Start(request, result);
    int exitCode = kOk;
    if (status != kestor::kStatusStarted) {
        std::cerr << "kestor: " << options.Program << " did not start (status " << status << ")\n";
        exitCode = kNotStarted;
    } else if (script) {
        script->Run();
    } else {
        // With no script to drive the program, messages are pumped here, and the runner is asked
        // again after every one whether anything is still open.
        while (runner.AnyOpen()) {
            plat::Application().HandleMessage();
            runner.Reap();
        }
    }
    if (script && script->Failed()) {
        std::cerr << "kestor: script failed: " << script->Error() << "\n";
        session.Log("script failed: " + script->Error());
        // A failed start outranks a failed script: with both the code stays 4, with the script
        // alone it is 5.
        exitCode = exitCode == kOk ? kScriptFailed : exitCode;
    }
    return exitCode;
}

// The Manager registered under its ProgID and the runner of the session's
// programs, for as long as the shell runs; whatever ends it, the programs
// are closed first.
struct ShellParts {
    ShellParts(kestor::HostSession& session, const std::shared_ptr<kestor::TManager>& manager)
        : Session(session)
        , Runner(session, plat::Variant(plat::DispatchRef(manager)))
    {
        // The lambda holds its own reference to the manager, so every request for the ProgID gets
        // this same object.
        plat::RegisterOleClass(kestor::kManagerProgId, [manager] { return manager; });
        Session.Runner = &Runner;
    }
    ~ShellParts()
    {
        // The session's runner and the ProgID are still in place while the programs close; the
        // reverse order would take both away from under open programs.
        Runner.CloseAll();
        Session.Runner = nullptr;
        plat::UnregisterOleClass(kestor::kManagerProgId);
    }
    ShellParts(const ShellParts&) = delete;
    ShellParts& operator=(const ShellParts&) = delete;

    // Only a reference, so the session must outlive this object.
    kestor::HostSession& Session;
    kestor::ModuleRunner Runner;
};

int RunShell(const kestor::ShellOptions& options)
{
    // Declared first because locals go in reverse order: the parts close the programs while
    // manager, session and log still exist, and OnLog refers to this log.
    kestor::ShellLog log(kestor::ShellLog::DefaultPath(), options.Verbose);
    auto session = std::make_shared<kestor::HostSession>(kestor::HostInstallation::Read());
    session->OnLog = [&log](const std::string& line) { log.Write(line); };
    session->ScriptMode = !options.Script.empty();
    if (!options.Database.empty())
        session->SetDatabase(options.Database);

    auto manager = std::make_shared<kestor::TManager>(session);
    ShellParts parts(*session, manager);
    return options.FrontDoor() ? kestor::RunFrontDoor(*session, parts.Runner, options.ScreenshotFolder)
                               : RunProgram(options, *session, parts.Runner);
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto options = kestor::ParseShellOptions(argc, argv, error);
    if (!options) {
        std::cerr << "kestor: " << error << "\n" << kestor::kShellUsage;
        return kUsage;
    }
    if (options->Help) {
        std::cout << kestor::kShellUsage;
        return kOk;
    }
    if (options->Version) {
        std::cout << "kestor " << KESTOR_VERSION << "\n";
        return kOk;
    }
    if (options->Offscreen) {
        // Qt reads this variable when its application object is made, so it has to be set before
        // that; the 1 replaces a value already in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (const std::string problem = kestor::DisplayProblem(); !problem.empty()) {
        std::cerr << "kestor: " << problem << "\n";
        return kNoInstallation;
    }
    try {
        return RunShell(*options);
    } catch (const std::exception& e) {
        std::cerr << "kestor: " << e.what() << "\n";
        return kNoInstallation;
    }
}
