/*
 * Obtains a new password from whoever runs the tool, and hands it back in the system's code page.
 * A terminal gets two prompts with echo off, while piped input is read once without any prompt.
 */
#include "tools/pivotra/PasswordInput.h"

#include "tools/pivotra/Command.h"
#include "tools/pivotra/CommandLine.h"

#include <iostream>

#include <termios.h>
#include <unistd.h>

namespace pivotra {

namespace {

std::string FirstLine()
{
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// Turns the terminal's echo off while it lives.
class NoEcho {
public:
    NoEcho()
    {
        // When the settings cannot be read, nothing is changed and the destructor has nothing to
        // restore.
        m_saved = tcgetattr(STDIN_FILENO, &m_old) == 0;
        if (!m_saved)
            return;
        termios quiet = m_old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed before the echo went off.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~NoEcho()
    {
        if (m_saved)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_old);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    termios m_old {};
    bool m_saved = false;
};

std::string Typed(const std::string& prompt)
{
    // Prompts go to standard error, which keeps them out of redirected output.
    std::cerr << prompt << std::flush;
    NoEcho quiet;
    std::string line = FirstLine();
    // The user's Enter was not echoed, so the line is ended here.
    std::cerr << '\n';
    return line;
}

} // namespace

std::string ReadNewPassword(std::string_view who)
{
    std::string password;
    if (isatty(STDIN_FILENO)) {
        password = Typed("New password of " + std::string(who) + ": ");
        if (Typed("Type it again: ") != password)
            throw CommandFailure{"the two passwords typed differ; nothing is changed"};
    } else {
        password = FirstLine();
    }
    // Two empty lines typed at the terminal match each other and are caught only here.
    if (password.empty())
        throw CommandFailure{"no password given (type one, or give it as the first line of standard input)"};
    return Console::FromTerminal(password);
}

} // namespace pivotra
