#include "controls/SelectRange.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using qvx::TDateType;
using qvx::TValueType;

// Input: value-type byte, date-type byte, flag byte (1 automatic date order,
// 2 discard), separator-length byte (0..2), the separator, then the texts:
// from, to and the discard text, split at NULs.
struct Input {
    qvx::TRangeRule Rule;
    std::string From;
    std::string To;
};

Input Split(std::string_view bytes)
{
    Input input;
    if (bytes.size() < 4)
        return input;
    input.Rule.ValueType = TValueType(std::uint8_t(bytes[0]) % 6);
    input.Rule.DateType = TDateType(std::uint8_t(bytes[1]) % 6);
    input.Rule.AutoChangeDateSite = bytes[2] & 1;
    input.Rule.UseDiscard = bytes[2] & 2;
    std::size_t signLength = std::min<std::size_t>(std::uint8_t(bytes[3]) % 3, bytes.size() - 4);
    input.Rule.DateSign = bytes.substr(4, signLength);
    std::string_view rest = bytes.substr(4 + signLength);
    std::string* parts[] = {&input.From, &input.To, &input.Rule.Discard};
    for (std::string* part : parts) {
        std::size_t end = rest.find('\0');
        *part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return input;
}

// A date is 0 or a real day: month 1..12, day 1..31, year 1..9999.
void CheckDate(int date)
{
    if (date == 0)
        return;
    int year = date / 10000;
    int month = date / 100 % 100;
    int day = date % 100;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int type = 0; type < 6; ++type) {
        CheckDate(qvx::ParseRangeDate(input.From, TDateType(type), input.Rule.DateSign, input.Rule.BlankMaskText));
        CheckDate(qvx::ParseRangeDate(input.To, TDateType(type), input.Rule.DateSign, input.Rule.BlankMaskText));
    }
    // Never reversed both ways: ordering twice must give the first order back.
    if (qvx::IsRangeReversed(input.Rule, input.From, input.To) && qvx::IsRangeReversed(input.Rule, input.To, input.From))
        std::abort();
    return 0;
}
