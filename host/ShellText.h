#pragma once

#include <string>
#include <string_view>

namespace kestor {

// One of the shell's own texts: the Chinese one (written as UTF-8, shown
// as GB) or, for an English user interface, the English one.
std::string ShellText(bool english, std::string_view chineseUtf8, std::string_view englishText);

} // namespace kestor
