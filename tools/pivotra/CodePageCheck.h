#pragma once

#include <string>
#include <string_view>

namespace pivotra {

// Why `text` is not text of the double-byte code page (936 GB or 950 Big5),
// or empty: the first byte that cannot stand where it is.
std::string CodePageProblem(std::string_view text, int codePage);

// Whether `text` reads as UTF-8 with characters beyond two bytes, which GB
// and Big5 text hardly ever does: the usual mistake of feeding a terminal's
// text to a GB converter.
bool LooksLikeUtf8(std::string_view text);

// Why `text` is not UTF-8, or empty.
std::string Utf8Problem(std::string_view text);

} // namespace pivotra
