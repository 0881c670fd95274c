#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace plat {

class Variant;

// One argument of Format. It refers to the caller's value, so it lives only
// for the call.
class FormatArg {
public:
    enum class Kind : std::uint8_t { Signed, Unsigned, Float, Text, Variant };

    FormatArg(int value) : m_kind(Kind::Signed), m_signed(value), m_wide(false) {}
    FormatArg(long value) : m_kind(Kind::Signed), m_signed(value) {}
    FormatArg(long long value) : m_kind(Kind::Signed), m_signed(value) {}
    FormatArg(unsigned value) : m_kind(Kind::Unsigned), m_unsigned(value), m_wide(false) {}
    FormatArg(unsigned long value) : m_kind(Kind::Unsigned), m_unsigned(value) {}
    FormatArg(unsigned long long value) : m_kind(Kind::Unsigned), m_unsigned(value) {}
    FormatArg(double value) : m_kind(Kind::Float), m_float(value) {}
    FormatArg(const char* text) : m_kind(Kind::Text), m_text(text ? text : "") {}
    FormatArg(const std::string& text) : m_kind(Kind::Text), m_text(text) {}
    FormatArg(std::string_view text) : m_kind(Kind::Text), m_text(text) {}
    FormatArg(const Variant& value) : m_kind(Kind::Variant), m_variant(&value) {}

    Kind GetKind() const { return m_kind; }
    std::int64_t Signed() const { return m_signed; }
    std::uint64_t Unsigned() const { return m_unsigned; }
    double Float() const { return m_float; }
    std::string_view Text() const { return m_text; }
    const Variant& VariantValue() const { return *m_variant; }
    // 32-bit arguments print negative numbers in %x and %u as 32-bit patterns.
    bool Wide() const { return m_wide; }

private:
    Kind m_kind;
    std::int64_t m_signed = 0;
    std::uint64_t m_unsigned = 0;
    double m_float = 0;
    std::string_view m_text;
    const Variant* m_variant = nullptr;
    bool m_wide = true;
};

// The classic printf-style Format: "%" [index ":"] ["-"] [width] ["." precision] type,
// width and precision may be "*" (taken from the next argument). Types:
//   d  signed decimal; the precision is the least number of digits ("%.2d" of 5 is "05")
//   u  unsigned decimal;  x  upper-case hexadecimal (the precision pads with zeros)
//   f  fixed (2 decimals unless a precision is given);  n  fixed with thousands separators
//   e  scientific "d.ddE+ddd" (precision = significant digits, 15 by default)
//   g  shortest of fixed and scientific (precision 15 by default)
//   s  text (the precision cuts it);  %%  a percent sign
// Variant arguments convert to the directive's type. A directive that does
// not fit its argument, a missing argument or an unknown directive raises
// EConvertError "Format 'FMT' invalid or incompatible with argument".
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

} // namespace plat
