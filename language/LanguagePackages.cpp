/*
 * Converts the framework's language packages from UTF-8 to the code page of their language and
 * writes them below an installation folder. InstallLanguagePackages takes the packages one by one,
 * and a failure ends the run with an exception, leaving the files already written in place.
 */
#include "language/LanguagePackages.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace qvx {

namespace {

struct TPackageEncoding {
    std::string_view Language;
    int CodePage;
    const char* Declaration;
};

// The folder names have to match those CodePageToLanguage answers, and each declaration has to
// name the encoding of its code page, since an XML parser decodes by it.
constexpr TPackageEncoding kEncodings[] = {
    {"CHS", plat::CP_GB, "GB2312"},
    {"CHT", plat::CP_BIG5, "Big5"},
    {"ENG", plat::CP_US, "US-ASCII"},
};

const TPackageEncoding& EncodingOf(std::string_view language)
{
    for (const TPackageEncoding& encoding : kEncodings)
        if (encoding.Language == language)
            return encoding;
    throw plat::EConvertError("No code page for the language package folder '" + std::string(language) + "'");
}

} // namespace

std::string EncodeLanguagePackage(const TLanguagePackage& package)
{
    const TPackageEncoding& encoding = EncodingOf(package.Language);
    // A question mark that was in the text from the start survives the round trip and is accepted.
    const std::string body = plat::FromUtf8(package.Utf8, encoding.CodePage);
    // FromUtf8 turns what the code page lacks into '?'; a package must not lose text that way.
    if (plat::ToUtf8(body, encoding.CodePage) != package.Utf8)
        throw plat::EConvertError("MultiLanguage/" + std::string(package.Language) + "/" + std::string(package.Name)
                                  + ".Lng: a character has no form in code page " + std::to_string(encoding.CodePage));
    return std::string("<?xml version=\"1.0\" encoding=\"") + encoding.Declaration + "\"?>\n" + body;
}

int InstallLanguagePackages(const std::string& clientPath)
{
    int written = 0;
    for (const TLanguagePackage& package : FrameworkLanguagePackages()) {
        const std::filesystem::path folder =
            std::filesystem::path(clientPath) / "MultiLanguage" / std::string(package.Language);
        const std::filesystem::path file = folder / (std::string(package.Name) + ".Lng");
        // Encoding comes before the file is opened, so a package that cannot be encoded leaves its
        // installed file untouched.
        const std::string content = EncodeLanguagePackage(package);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
        // Closing flushes the buffer, so a late write failure, such as a full disk, shows in the
        // stream state tested next.
        out.close();
        if (error || !out)
            throw plat::EInOutError("Cannot write the language package " + file.string(),
                                    error ? error.value() : errno);
        ++written;
    }
    return written;
}

} // namespace qvx
