#pragma once

#include <string>
#include <string_view>

namespace razarodezo {

// GB text in simplified characters to Big5 text in traditional ones, and
// back. Throws std::runtime_error when OpenCC is not usable.
std::string GBToBig5(std::string_view gb);
std::string Big5ToGB(std::string_view big5);

} // namespace razarodezo
