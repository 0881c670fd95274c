/*
 * Lays out a client folder for language tests: the constructor stores the client path and the
 * system code page and writes an ini file naming the interface's code page, and the other methods
 * place or name packages under MultiLanguage in that same folder. GB and Big5 give the double-byte
 * form of a UTF-8 literal.
 */
#include "tests/language/LanguageTestSupport.h"

#include "platform/core/CodePage.h"

#include <filesystem>

namespace qvx::test {

LanguageInstallation::LanguageInstallation(int systemCodePage, std::string_view uiCodePage)
{
    m_installation.SetPivotra("ClientPath", m_installation.Root());
    m_installation.SetCodePage(systemCodePage);
    m_installation.WriteFile("PivotraC.ini", "[CodePage]\nUICodePage=" + std::string(uiCodePage) + "\n");
}

void LanguageInstallation::WritePackage(std::string_view language, std::string_view name, std::string_view xml) const
{
    m_installation.WriteFile("MultiLanguage/" + std::string(language) + "/" + std::string(name) + ".Lng", xml);
}

void LanguageInstallation::MakeLanguageFolder(std::string_view language) const
{
    std::filesystem::create_directories(m_installation.Path("MultiLanguage/" + std::string(language)));
}

std::string LanguageInstallation::PackagePath(std::string_view language, std::string_view name) const
{
    return m_installation.Path("MultiLanguage/" + std::string(language) + "/" + std::string(name) + ".Lng");
}

std::string GB(std::string_view utf8)
{
    // 936 is the GB code page; Big5 below differs only in using 950.
    return plat::FromUtf8(utf8, 936);
}

std::string Big5(std::string_view utf8)
{
    return plat::FromUtf8(utf8, 950);
}

} // namespace qvx::test
