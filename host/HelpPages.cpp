/*
 * Writes the built-in help pages into the client folder and works out the path of the page for a
 * help key. Both use the layout Help/language/file, so a change to one must be made in the other
 * too, or installed pages are no longer found.
 */
#include "host/HelpPages.h"

#include "host/PlainName.h"
#include "platform/core/Exception.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace kestor {

namespace {

constexpr std::size_t kMaxNameLength = 32;

} // namespace

int InstallHelpPages(const std::string& clientPath)
{
    int written = 0;
    for (const HelpPage& page : BuiltInHelpPages()) {
        const std::filesystem::path folder = std::filesystem::path(clientPath) / "Help" / std::string(page.Language);
        const std::filesystem::path file = folder / std::string(page.File);
        std::error_code error;
        // A folder that already exists is no error here; a real failure is reported after the
        // write.
        std::filesystem::create_directories(folder, error);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << page.Html;
        // Closing flushes the buffer, so a write that fails only at this point still shows in the
        // test below.
        out.close();
        if (error || !out)
            throw plat::EInOutError("Cannot write the help page " + file.string(), error ? error.value() : errno);
        ++written;
    }
    return written;
}

std::string HelpLanguage(const std::string& uiCodePage)
{
    if (uiCodePage == "936")
        return "CHS";
    if (uiCodePage == "950")
        return "CHT";
    return "ENG";
}

std::string HelpPagePath(const std::string& clientPath, const std::string& language, const std::string& prefix,
                         const std::string& key)
{
    // Each part goes into the path, so one bad part empties the whole answer. Whether the file
    // exists is not tested.
    if (!IsPlainName(language, kMaxNameLength) || !IsPlainName(prefix, kMaxNameLength) || !IsPlainName(key, kMaxNameLength))
        return {};
    return clientPath + "Help/" + language + "/" + prefix + key + ".html";
}

} // namespace kestor
