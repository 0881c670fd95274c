#include "environment/QvxUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Input: kind byte, separator-length byte (0..2), the separator, then the
// text; the text's first NUL splits it into the two duration operands.
struct Input {
    int Kind = 0;
    std::string Separator;
    std::string Text;
};

Input Split(const std::uint8_t* data, std::size_t size)
{
    Input input;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() < 2)
        return input;
    input.Kind = std::uint8_t(bytes[0]) % 7;
    const std::size_t separatorLength = std::min<std::size_t>(std::uint8_t(bytes[1]) % 3, bytes.size() - 2);
    input.Separator = bytes.substr(2, separatorLength);
    input.Text = bytes.substr(2 + separatorLength);
    return input;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool HasDigit(std::string_view text)
{
    return text.find_first_of("0123456789") != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Input in = Split(data, size);

    const plat::TDateTime date = qvx::TextToDate(in.Text, in.Kind, in.Separator);
    Check(std::isfinite(date));
    // A date read back from its own written form is the same date, as long as
    // the separator is one character that cannot be part of a number.
    if (date != 0 && in.Separator.size() == 1 && !HasDigit(in.Separator)) {
        int year = 0, month = 0, day = 0;
        plat::DecodeDate(date, year, month, day);
        if (in.Kind <= 3 || year > 1911)
            Check(qvx::TextToDate(qvx::DateToText(in.Kind, in.Separator, date), in.Kind, in.Separator) == date);
    }

    const std::string compact = qvx::TextToCompactDate(in.Text, in.Kind, in.Separator);
    Check(compact == "0" || compact.size() >= 8);
    // 30 December 1899 is day 0, which reads as no date.
    if (qvx::IsValidCompactDate(compact) && compact != "0" && compact != "18991230")
        Check(qvx::CompactTextToDate(compact) != 0);
    Check(std::isfinite(qvx::CompactTextToDate(in.Text)));
    Check(std::isfinite(qvx::CompactTextToDateTime(in.Text)));
    qvx::IsValidCompactDate(in.Text);

    const std::size_t nul = in.Text.find('\0');
    const std::string a = in.Text.substr(0, nul);
    const std::string b = nul == std::string::npos ? std::string() : in.Text.substr(nul + 1);
    for (int sign : {1, -1, in.Kind - 3}) {
        const plat::Variant sum = qvx::AddDurationTexts(a, b, sign);
        Check(sum.IsArray() && sum.LowBound(1) == 0 && sum.HighBound(1) == 1);
        const std::int64_t total = sum.At(0).AsInteger();
        const std::string text = sum.At(1).AsString();
        Check(text == "000:00:00" ? total == 0 : text == qvx::SecondsToDurationText(total));
    }
    return 0;
}
