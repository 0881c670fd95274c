/*
 * Expands a format string in one pass from left to right. Run copies plain text, has
 * ParseDirective read each directive, takes the argument that follows, converts it by the type
 * letter and pads the result to the width. The argument pointer m_next is shared: "*" and the
 * converted value both advance it and an "n:" index sets it, so the order of these reads decides
 * which argument is used. Failures detected here leave through Fail, which quotes the whole
 * format.
 */
#include "platform/core/Format.h"

#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Variant.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace plat {

namespace {

// Precision and width from "*" are bounded so that a hostile argument cannot
// ask for gigabytes of padding.
constexpr int MaxWidth = 4096;

// Width and Precision hold -1 when the format gives none, which differs from 0: "%.0f" prints no
// decimals, while "%f" prints two. Type is kept in lower case.
struct Directive {
    bool LeftAlign = false;
    int Width = -1;
    int Precision = -1;
    char Type = 0;
};

// Serves one Run only, since m_next is not set back. It holds a view of the format and the
// caller's argument list, so both must outlive it.
class Formatter {
public:
    Formatter(std::string_view format, std::initializer_list<FormatArg> args)
        : m_format(format)
        , m_args(args)
    {
    }

    std::string Run()
    {
        std::string out;
        size_t i = 0;
        while (i < m_format.size()) {
            const size_t percent = m_format.find('%', i);
            if (percent == std::string_view::npos) {
                out.append(m_format.substr(i));
                break;
            }
            out.append(m_format.substr(i, percent - i));
            i = percent + 1;
            // "%%" is settled before a directive is parsed, so it uses up no argument.
            if (i < m_format.size() && m_format[i] == '%') {
                out += '%';
                ++i;
                continue;
            }
            // Parsing comes first because "*" takes its arguments ahead of the value: "%*d" with 5
            // and 42 gives 42 in a field of five.
            const Directive d = ParseDirective(i);
            Pad(out, Convert(d, NextArg()), d);
        }
        return out;
    }

private:
    [[noreturn]] void Fail() const
    {
        throw EConvertError("Format '" + std::string(m_format) + "' invalid or incompatible with argument");
    }

    const FormatArg& NextArg()
    {
        if (m_next >= m_args.size())
            Fail();
        return m_args.begin()[m_next++];
    }

    // A number written in the format, or "*" for the next argument.
    int ReadNumber(size_t& i)
    {
        if (i < m_format.size() && m_format[i] == '*') {
            ++i;
            const FormatArg& arg = NextArg();
            std::int64_t value = 0;
            if (arg.GetKind() == FormatArg::Kind::Signed)
                value = arg.Signed();
            else if (arg.GetKind() == FormatArg::Kind::Unsigned)
                value = static_cast<std::int64_t>(std::min<std::uint64_t>(arg.Unsigned(), MaxWidth));
            else if (arg.GetKind() == FormatArg::Kind::Variant && arg.VariantValue().Deref().Type() == VarType::Integer)
                value = arg.VariantValue().AsInteger();
            else
                Fail();
            // A negative argument becomes -1 and so counts as no number given.
            return static_cast<int>(std::clamp<std::int64_t>(value, -1, MaxWidth));
        }
        int value = -1;
        while (i < m_format.size() && m_format[i] >= '0' && m_format[i] <= '9') {
            // Limiting at each digit keeps the product small, so a long run of digits cannot
            // overflow int. With no digit at all the result stays -1.
            value = std::min((value < 0 ? 0 : value) * 10 + (m_format[i] - '0'), MaxWidth);
            ++i;
        }
        return value;
    }

    Directive ParseDirective(size_t& i)
    {
        Directive d;
        // An argument index "n:" moves the argument pointer.
        size_t j = i;
        while (j < m_format.size() && m_format[j] >= '0' && m_format[j] <= '9')
            ++j;
        // Digits are an index only when a colon follows; otherwise i has not moved and they are
        // read again as the width. Later directives go on from the index: "%1:s %s" uses arguments
        // 1 and 2. An index past the end fails in NextArg.
        if (j > i && j < m_format.size() && m_format[j] == ':') {
            size_t k = i;
            m_next = static_cast<size_t>(ReadNumber(k));
            i = j + 1;
        }
        if (i < m_format.size() && m_format[i] == '-') {
            d.LeftAlign = true;
            ++i;
        }
        d.Width = ReadNumber(i);
        if (i < m_format.size() && m_format[i] == '.') {
            ++i;
            // A point without digits means precision 0, not the default.
            d.Precision = std::max(ReadNumber(i), 0);
        }
        if (i >= m_format.size())
            Fail();
        d.Type = static_cast<char>(m_format[i] >= 'A' && m_format[i] <= 'Z' ? m_format[i] - 'A' + 'a' : m_format[i]);
        ++i;
        return d;
    }

    std::string Convert(const Directive& d, const FormatArg& arg)
    {
        switch (d.Type) {
        case 'd': return Decimal(d, arg);
        case 'u': return UnsignedDecimal(d, arg);
        case 'x': return Hex(d, arg);
        case 'f': return Fixed(AsFloat(arg), d.Precision < 0 ? 2 : d.Precision, false);
        case 'n': return Fixed(AsFloat(arg), d.Precision < 0 ? 2 : d.Precision, true);
        // Precision counts significant digits here, so at least one is needed.
        case 'e': return Scientific(AsFloat(arg), d.Precision < 0 ? 15 : std::clamp(d.Precision, 1, 18));
        case 'g': return General(AsFloat(arg), d.Precision < 0 ? 15 : std::clamp(d.Precision, 1, 18));
        case 's': return Text(d, arg);
        default: Fail();
        }
    }

    // Gives the argument as a 64-bit integer and sets negative32 only for a negative 32-bit one,
    // which AsUnsigned needs to choose the width of the bit pattern. Floats and text fail; no
    // rounding or parsing is tried.
    std::int64_t AsSigned(const FormatArg& arg, bool& negative32)
    {
        negative32 = false;
        switch (arg.GetKind()) {
        case FormatArg::Kind::Signed:
            negative32 = !arg.Wide() && arg.Signed() < 0;
            return arg.Signed();
        case FormatArg::Kind::Unsigned:
            return static_cast<std::int64_t>(arg.Unsigned());
        case FormatArg::Kind::Variant: {
            const VarType type = arg.VariantValue().Deref().Type();
            if (type != VarType::Integer && type != VarType::Boolean)
                Fail();
            return arg.VariantValue().AsInteger();
        }
        default:
            Fail();
        }
    }

    // Integers are widened to double, which is exact up to 2^53 in size. Text fails, and so does a
    // Variant holding a Boolean or a string, even one that reads as a number.
    double AsFloat(const FormatArg& arg)
    {
        switch (arg.GetKind()) {
        case FormatArg::Kind::Float:
            return arg.Float();
        case FormatArg::Kind::Signed:
            return static_cast<double>(arg.Signed());
        case FormatArg::Kind::Unsigned:
            return static_cast<double>(arg.Unsigned());
        case FormatArg::Kind::Variant: {
            const VarType type = arg.VariantValue().Deref().Type();
            if (type != VarType::Integer && type != VarType::Float && type != VarType::Date)
                Fail();
            return arg.VariantValue().AsFloat();
        }
        default:
            Fail();
        }
    }

    static std::string ZeroPad(std::string digits, int precision)
    {
        if (precision > static_cast<int>(digits.size()))
            digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        return digits;
    }

    std::string Decimal(const Directive& d, const FormatArg& arg)
    {
        bool negative32 = false;
        const std::int64_t value = AsSigned(arg, negative32);
        // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude
        // does not fit a signed one. The sign is added after the zeros, so "%.3d" of -5 gives
        // "-005".
        const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        return (value < 0 ? "-" : "") + ZeroPad(std::to_string(magnitude), d.Precision);
    }

    std::uint64_t AsUnsigned(const FormatArg& arg)
    {
        if (arg.GetKind() == FormatArg::Kind::Unsigned)
            return arg.Unsigned();
        bool negative32 = false;
        const std::int64_t value = AsSigned(arg, negative32);
        // An int of -1 prints in "%x" as FFFFFFFF, while a long long of -1 prints sixteen F
        // digits.
        return negative32 ? static_cast<std::uint32_t>(value) : static_cast<std::uint64_t>(value);
    }

    std::string UnsignedDecimal(const Directive& d, const FormatArg& arg)
    {
        return ZeroPad(std::to_string(AsUnsigned(arg)), d.Precision);
    }

    std::string Hex(const Directive& d, const FormatArg& arg)
    {
        char buffer[24];
        // A 64-bit value needs at most 16 hexadecimal digits, so the buffer has room to spare.
        std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(AsUnsigned(arg)));
        return ZeroPad(buffer, d.Precision);
    }

    static std::string Fixed(double value, int precision, bool thousands)
    {
        if (!std::isfinite(value))
            return FloatToStr(value);
        // With at most 18 decimals the longest result is 309 digits, the point, a sign and the
        // closing zero, well within the buffer.
        precision = std::min(precision, 18);
        std::vector<char> buffer(400); // DBL_MAX has 309 digits
        std::snprintf(buffer.data(), buffer.size(), "%.*f", precision, value);
        std::string text(buffer.data());
        if (!thousands)
            return text;
        const size_t begin = text[0] == '-' ? 1 : 0;
        size_t end = text.find('.');
        if (end == std::string::npos)
            end = text.size();
        // Works from the point to the left, so that an insertion does not shift the places still
        // to come. In 1234567.89 the point is at 7: commas go in at 4 and then at 1, giving
        // 1,234,567.89. The bound keeps a comma from landing before the first digit or right after
        // the sign.
        for (size_t at = end; at > begin + 3; at -= 3)
            text.insert(at - 3, 1, ',');
        return text;
    }

    static std::string Scientific(double value, int precision)
    {
        if (!std::isfinite(value))
            return FloatToStr(value);
        char buffer[64];
        // "%E" counts the digits after the point, one fewer than the significant digits.
        std::snprintf(buffer, sizeof buffer, "%.*E", precision - 1, value);
        std::string text(buffer);
        // The exponent has a sign and at least three digits.
        const size_t e = text.find('E');
        // Skips the "E" and the sign, leaving the digits alone: "1.5E+00" becomes "1.5E+000".
        std::string exponent = text.substr(e + 2);
        while (exponent.size() < 3)
            exponent.insert(0, 1, '0');
        return text.substr(0, e + 2) + exponent;
    }

    static std::string General(double value, int precision)
    {
        return FloatToStrG(value, precision);
    }

    std::string Text(const Directive& d, const FormatArg& arg)
    {
        std::string text;
        if (arg.GetKind() == FormatArg::Kind::Text)
            text = std::string(arg.Text());
        else if (arg.GetKind() == FormatArg::Kind::Variant)
            text = VarToStr(arg.VariantValue());
        else
            Fail();
        // The precision counts bytes and only shortens: "%.3s" of "abcdef" gives "abc", and a
        // shorter text stays as it is.
        if (d.Precision >= 0 && static_cast<size_t>(d.Precision) < text.size())
            text.resize(static_cast<size_t>(d.Precision));
        return text;
    }

    static void Pad(std::string& out, const std::string& text, const Directive& d)
    {
        // The width is a minimum, so longer text is not cut. The size is compared as int because
        // Width may be -1.
        const size_t padding = d.Width > static_cast<int>(text.size()) ? static_cast<size_t>(d.Width) - text.size() : 0;
        if (!d.LeftAlign)
            out.append(padding, ' ');
        out += text;
        if (d.LeftAlign)
            out.append(padding, ' ');
    }

    std::string_view m_format;
    std::initializer_list<FormatArg> m_args;
    size_t m_next = 0;
};

} // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args)
{
    return Formatter(format, args).Run();
}

} // namespace plat
