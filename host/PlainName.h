#pragma once

#include <cstddef>
#include <string_view>

namespace kestor {

// Whether the text is a plain name: 1 to maxLength letters and digits (and
// the characters of `extra`), so that it can name a file of a folder and
// nothing outside it.
bool IsPlainName(std::string_view text, std::size_t maxLength, std::string_view extra = {});

} // namespace kestor
