#include "tools/pivotra/Command.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"

#include <ostream>

namespace pivotra {

Console::Console(std::ostream& out, std::ostream& err)
    : m_out(out)
    , m_err(err)
{
}

void Console::Line(std::string_view ansiText)
{
    m_out << plat::ToUtf8(ansiText, plat::AnsiCodePage()) << '\n';
}

void Console::Error(std::string_view ansiText)
{
    m_err << "pivotra: " << plat::ToUtf8(ansiText, plat::AnsiCodePage()) << '\n';
}

void Console::Note(std::string_view ansiText)
{
    m_err << plat::ToUtf8(ansiText, plat::AnsiCodePage()) << '\n';
}

std::string Console::FromTerminal(std::string_view utf8)
{
    const int codePage = plat::AnsiCodePage();
    std::string text = plat::FromUtf8(utf8, codePage);
    // The conversion puts '?' for what the code page lacks; a password or a
    // path must not change silently. The message leaves the argument out: it
    // may be a password.
    if (plat::ToUtf8(text, codePage) != utf8)
        throw plat::EConvertError("an argument holds characters that code page " + std::to_string(codePage)
                                  + " cannot hold");
    return text;
}

int UsageError(const Command& command, Console& console, std::string_view problem)
{
    console.Error(problem);
    std::string_view usage = command.Usage;
    while (!usage.empty()) {
        const std::size_t end = usage.find('\n');
        console.Note("usage: pivotra " + std::string(usage.substr(0, end)));
        usage = end == std::string_view::npos ? std::string_view() : usage.substr(end + 1);
    }
    return ExitUsage;
}

} // namespace pivotra
