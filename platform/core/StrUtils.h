#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Trimming drops every byte <= ' ' (control characters and blanks), as the
// configuration files and user input of the system expect.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// ASCII letters only: the bytes of double-byte characters (all >= 0x80) and
// their trail bytes (which may fall into 'A'..'z') stay as they are.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);
// <0, 0 or >0, comparing ASCII letters without regard to case.
int CompareText(std::string_view a, std::string_view b);

std::string IntToStr(std::int64_t value);
// Decimal with an optional sign, or hexadecimal after "$" or "0x"; blanks
// around the number are ignored. Raises EConvertError
// "'TEXT' is not a valid integer value".
int StrToInt(std::string_view text);
std::int64_t StrToInt64(std::string_view text);
int StrToIntDef(std::string_view text, int defaultValue);
bool TryStrToInt(std::string_view text, int& value);
bool TryStrToInt64(std::string_view text, std::int64_t& value);

// Locale-independent: the decimal separator is always '.'.
// Raises EConvertError "'TEXT' is not a valid floating point value".
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& value);
// Up to 15 significant digits, no trailing zeros ("1.5", "0.1", "100");
// exponent form ("1E20", "1.5E-7") for very large or very small values.
std::string FloatToStr(double value);
// The same with `precision` significant digits (1..18).
std::string FloatToStrG(double value, int precision);

bool StartsText(std::string_view prefix, std::string_view text);
std::string QuotedStr(std::string_view text);

} // namespace plat
