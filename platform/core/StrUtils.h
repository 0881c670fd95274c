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

// Case folds ASCII letters only and leaves both bytes of every double-byte
// character alone (a GBK or Big5 trail byte may fall into 'A'..'z'). Without
// a code page these use the process ANSI code page; CP_SINGLE_BYTE folds every
// ASCII letter byte, for names that are ASCII by nature.
std::string UpperCase(std::string_view text, int codePage);
std::string LowerCase(std::string_view text, int codePage);
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
// <0, 0 or >0, comparing without regard to the case of ASCII letters.
int CompareText(std::string_view a, std::string_view b, int codePage);
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b, int codePage);
bool SameText(std::string_view a, std::string_view b);
bool StartsText(std::string_view prefix, std::string_view text, int codePage);
bool StartsText(std::string_view prefix, std::string_view text);

std::string IntToStr(std::int64_t value);
// Decimal with an optional sign, or hexadecimal after "$" or "0x"; blanks
// around the number are ignored. Raises EConvertError
// "'TEXT' is not a valid integer value".
int StrToInt(std::string_view text);
std::int64_t StrToInt64(std::string_view text);
int StrToIntDef(std::string_view text, int defaultValue);
// The number a typed piece of text holds, trimmed as Trim trims; 0 when it
// holds none.
int IntOrZero(std::string_view text);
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

std::string QuotedStr(std::string_view text);

} // namespace plat
