/*
 * Converts between text and numbers and trims, folds and compares strings. Case folding touches
 * ASCII letters alone and takes a code page, so that double-byte characters stay whole; overloads
 * without one use AnsiCodePage(). The Try functions do the parsing and report failure by their
 * result, and the throwing and defaulting conversions are built on them. Number parsing skips
 * blanks around the text but requires the rest to be consumed completely.
 */
#include "platform/core/StrUtils.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace plat {

namespace {

bool IsBlank(char c)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative and be trimmed
    // as blanks. Control characters and NUL do count as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Folds every byte but the trail bytes of double-byte characters.
std::string FoldCase(std::string_view text, int codePage, char (*fold)(char))
{
    std::string result(text);
    const bool doubleByte = IsDoubleByteCodePage(codePage);
    for (size_t i = 0; i < result.size(); ++i) {
        // Steps over the lead byte here and over its trail byte in the loop's own increment. A
        // trail byte may have the value of an ASCII letter, and folding it would turn it into
        // another character.
        if (doubleByte && IsLeadByte(static_cast<unsigned char>(result[i]), codePage))
            ++i;
        else
            result[i] = fold(result[i]);
    }
    return result;
}

// The result points into `text` and is valid only as long as that is; text of only blanks gives an
// empty view.
std::string_view TrimView(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

std::string Trim(std::string_view text)
{
    return std::string(TrimView(text));
}

std::string TrimLeft(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    return std::string(text.substr(begin));
}

std::string TrimRight(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    return std::string(text.substr(0, end));
}

std::string UpperCase(std::string_view text, int codePage)
{
    return FoldCase(text, codePage, AsciiUpper);
}

std::string LowerCase(std::string_view text, int codePage)
{
    return FoldCase(text, codePage, AsciiLower);
}

std::string UpperCase(std::string_view text)
{
    return UpperCase(text, AnsiCodePage());
}

std::string LowerCase(std::string_view text)
{
    return LowerCase(text, AnsiCodePage());
}

// Orders by upper-cased byte values, so '_' sorts after letters of either case. When one text is
// the start of the other, the shorter comes first.
int CompareText(std::string_view a, std::string_view b, int codePage)
{
    const bool doubleByte = IsDoubleByteCodePage(codePage);
    const size_t n = std::min(a.size(), b.size());
    bool trail = false; // both texts agree up to here, so they share it
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(trail ? a[i] : AsciiUpper(a[i]));
        const auto cb = static_cast<unsigned char>(trail ? b[i] : AsciiUpper(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Testing !trail first keeps a trail byte whose value is also in the lead range from being
        // taken for the start of a new character.
        trail = !trail && doubleByte && IsLeadByte(ca, codePage);
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int CompareText(std::string_view a, std::string_view b)
{
    return CompareText(a, b, AnsiCodePage());
}

bool SameText(std::string_view a, std::string_view b, int codePage)
{
    // Folding never changes the length, so texts of different sizes are unequal without a
    // comparison.
    return a.size() == b.size() && CompareText(a, b, codePage) == 0;
}

bool SameText(std::string_view a, std::string_view b)
{
    return SameText(a, b, AnsiCodePage());
}

bool StartsText(std::string_view prefix, std::string_view text, int codePage)
{
    return text.size() >= prefix.size() && SameText(prefix, text.substr(0, prefix.size()), codePage);
}

bool StartsText(std::string_view prefix, std::string_view text)
{
    return StartsText(prefix, text, AnsiCodePage());
}

std::string IntToStr(std::int64_t value)
{
    return std::to_string(value);
}

// Accepts an optional sign, then decimal digits or hexadecimal ones after "$" or "0x". `value` is
// written only on success.
bool TryStrToInt64(std::string_view text, std::int64_t& value)
{
    std::string_view s = TrimView(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // Refuses a lone sign or "$", and a second sign as in "--5" or "$-5".
    if (s.empty() || s[0] == '-' || s[0] == '+')
        return false;
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (base == 16 && !negative) {
        // Hexadecimal spells the bit pattern: $FFFFFFFFFFFFFFFF is -1.
        value = static_cast<std::int64_t>(magnitude);
        return true;
    }
    // The negative range reaches one further: 9223372036854775808 is accepted only with a minus
    // sign.
    if (magnitude > limit + (negative ? 1 : 0))
        return false;
    // Negating as unsigned avoids signed overflow for the lowest value: 0 - 2^63 wraps to 2^63,
    // whose bit pattern is the 64-bit minimum.
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

bool TryStrToInt(std::string_view text, int& value)
{
    std::int64_t wide = 0;
    if (!TryStrToInt64(text, wide))
        return false;
    const std::string_view s = TrimView(text);
    // The text has already parsed, so one of these characters can only come from a hexadecimal
    // prefix.
    const bool hex = s.find_first_of("$xX") != std::string_view::npos;
    // A 32-bit pattern is taken as it stands: $FFFFFFFF gives -1, while decimal 4294967295 fails
    // the range check below.
    if (hex && wide >= 0 && wide <= 0xFFFFFFFFLL) {
        value = static_cast<int>(static_cast<std::uint32_t>(wide));
        return true;
    }
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(wide);
    return true;
}

int StrToInt(std::string_view text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

std::int64_t StrToInt64(std::string_view text)
{
    std::int64_t value = 0;
    if (!TryStrToInt64(text, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

int StrToIntDef(std::string_view text, int defaultValue)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

int IntOrZero(std::string_view text)
{
    // Empty, malformed and out-of-range text all give 0, so a caller cannot tell them from a real
    // zero.
    return StrToIntDef(Trim(text), 0);
}

bool TryStrToFloat(std::string_view text, double& value)
{
    std::string_view s = TrimView(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // from_chars would take "inf" and "nan"; a number starts with a digit or '.'.
    if (s.empty() || !((s[0] >= '0' && s[0] <= '9') || s[0] == '.'))
        return false;
    double parsed = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed, std::chars_format::general);
    // Trailing characters fail the parse, as does a number too large for a double, such as 1e999.
    // from_chars expects '.' as the decimal point in any locale.
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

double StrToFloat(std::string_view text)
{
    double value = 0;
    if (!TryStrToFloat(text, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}

std::string FloatToStr(double value)
{
    // Fifteen significant digits hide binary rounding noise, so 0.1 prints as "0.1".
    return FloatToStrG(value, 15);
}

std::string FloatToStrG(double value, int precision)
{
    precision = std::clamp(precision, 1, 18);
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Catches negative zero too, which prints without its sign, and guarantees a non-zero first
    // digit for the steps below.
    if (value == 0)
        return "0";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    // buffer: [-]d.dddddddddddddde[+-]xx
    std::string_view s(buffer);
    const bool negative = s[0] == '-';
    if (negative)
        s.remove_prefix(1);
    const size_t ePos = s.find('e');
    std::string digits;
    digits += s[0];
    digits += s.substr(2, ePos - 2);
    int exponent = 0;
    // from_chars refuses a '+', so it is skipped while '-' is kept. Reading the exponent from the
    // printed text takes rounding into account: at 15 digits 999999999999999.9 has become 1e+15.
    std::from_chars(s.data() + ePos + (s[ePos + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string result = negative ? "-" : "";
    // Plain notation covers exponents from -5 to precision - 1. At 15 digits 0.00001 stays
    // "0.00001", while 0.000001 becomes "1E-6" and 1e15 becomes "1E15".
    if (exponent >= precision || exponent < -5) {
        result += digits[0];
        if (digits.size() > 1)
            result += "." + digits.substr(1);
        result += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        // For 0.00025 the digits are "25" and the exponent is -4, so three zeros go between the
        // point and the digits.
        result += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto intDigits = static_cast<size_t>(exponent + 1);
        // Zeros stripped above are put back before the decimal point: 1200 has digits "12" and
        // exponent 3, so two are added. 1234.5 has five digits and is split after the fourth.
        if (digits.size() <= intDigits) {
            result += digits + std::string(intDigits - digits.size(), '0');
        } else {
            result += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return result;
}

// Wraps the text in single quotes and doubles those inside: it's becomes 'it''s', and empty text
// becomes ''.
std::string QuotedStr(std::string_view text)
{
    std::string result = "'";
    for (char c : text) {
        result += c;
        if (c == '\'')
            result += '\'';
    }
    result += '\'';
    return result;
}

} // namespace plat
