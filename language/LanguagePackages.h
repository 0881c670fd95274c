#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvx {

// One language package of the framework, as kept in the source tree
// (install/MultiLanguage/<language>/<name>.Lng, UTF-8).
struct TLanguagePackage {
    std::string_view Language; // "CHS", "CHT" or "ENG"
    std::string_view Name;     // the class it belongs to, e.g. "TQVForm"
    std::string_view Utf8;
};

// The framework's packages, compiled in.
const std::vector<TLanguagePackage>& FrameworkLanguagePackages();

// The package file as an installation holds it: GB for CHS, Big5 for CHT,
// ASCII for ENG, with the XML declaration naming the encoding. Raises
// plat::EConvertError for a character the code page cannot hold.
std::string EncodeLanguagePackage(const TLanguagePackage& package);

// Writes every framework package to <clientPath>MultiLanguage/<language>/
// <name>.Lng, making the folders and replacing files of the same name;
// clientPath ends with "/". Raises plat::EInOutError naming a file that
// cannot be written. Answers the number of files written.
int InstallLanguagePackages(const std::string& clientPath);

} // namespace qvx
