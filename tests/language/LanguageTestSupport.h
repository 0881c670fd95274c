#pragma once

#include "tests/environment/TestInstallation.h"

#include <string>
#include <string_view>

namespace qvx::test {

// A client installation whose configuration names the user interface's code
// page, with the system's own code page in the machine store, and a place
// for language packages.
class LanguageInstallation {
public:
    LanguageInstallation(int systemCodePage, std::string_view uiCodePage);

    // Writes MultiLanguage/<language>/<name>.Lng.
    void WritePackage(std::string_view language, std::string_view name, std::string_view xml) const;
    // Creates MultiLanguage/<language>/ without packages.
    void MakeLanguageFolder(std::string_view language) const;
    std::string PackagePath(std::string_view language, std::string_view name) const;
    TestInstallation& Installation() { return m_installation; }

private:
    TestInstallation m_installation;
};

// The GB bytes of a UTF-8 text.
std::string GB(std::string_view utf8);
// The Big5 bytes of a UTF-8 text.
std::string Big5(std::string_view utf8);

} // namespace qvx::test
