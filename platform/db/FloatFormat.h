#pragma once

#include <string>
#include <string_view>

namespace plat {

// Picture formatting of numbers as display formats use it: "0" a digit
// always shown, "#" a digit shown when significant, "." the decimal point,
// "," (anywhere in the integer part) thousands separators, text in quotes
// or any other character copied; up to three sections "positive;negative;zero".
// An empty pattern gives FloatToStr.
std::string FormatFloat(std::string_view pattern, double value);

} // namespace plat
