#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestor {

// One help page as the source tree keeps it (install/Help/<language>/
// <PREFIX><KEY>.html, UTF-8 HTML): the page the shell shows for the help
// key that a program's F1 asks for.
struct HelpPage {
    std::string_view Language; // "CHS", "CHT" or "ENG"
    std::string_view File;     // e.g. "WOP11271002.html"
    std::string_view Html;
};

// The pages the installation ships, compiled in.
const std::vector<HelpPage>& BuiltInHelpPages();

// Writes every page to <clientPath>Help/<language>/<file>, making the
// folders; clientPath ends with "/". Raises plat::EInOutError naming a file
// that cannot be written. Answers the number of pages written.
int InstallHelpPages(const std::string& clientPath);

// The pages' language for a user-interface code page: "936" CHS, "950" CHT,
// anything else ENG.
std::string HelpLanguage(const std::string& uiCodePage);

// <clientPath>Help/<language>/<PREFIX><KEY>.html; empty when the prefix or
// the key is no plain name of letters and digits (it could name another path).
std::string HelpPagePath(const std::string& clientPath, const std::string& language, const std::string& prefix,
                         const std::string& key);

} // namespace kestor
