#pragma once

#include <string>
#include <string_view>

namespace qvx {

// GB (936) text to Big5 (950) text and back, one double-byte character at a
// time through the process-wide tables of the installation's "Language" file;
// what the tables leave unmapped is recoded through UTF-16. The first call
// loads the tables; a missing file shows "Can't find file Language !!" and is
// searched again on the next call. Loading errors (plat::EInOutError,
// plat::EConvertError) come out of the call that loads; the text itself never
// makes a conversion fail.
std::string GBTextToBig5(std::string_view text);
std::string Big5TextToGB(std::string_view text);

// Where the tables are read from: "Language" in the installation's client
// folder (ClientPath; the current folder when none is configured), else in
// the folder of the program; empty when neither exists.
std::string FindLanguageFile();

} // namespace qvx
