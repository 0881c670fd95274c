/*
 * Feeds one fuzzed text to the date and duration functions of QvxUtils and aborts when a result
 * breaks a rule. The text is first read as a date and written back, then turned into a compact
 * date, and at last split at its first NUL into two durations to add.
 */
#include "environment/QvxUtils.h"

#include "fuzz/common/DateFuzzInput.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool HasDigit(std::string_view text)
{
    return text.find_first_of("0123456789") != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::DateInput in = fuzz::SplitDateInput(data, size);

    const plat::TDateTime date = qvx::TextToDate(in.Text, in.Kind, in.Separator);
    fuzz::Check(std::isfinite(date));
    // A date read back from its own written form is the same date, as long as
    // the separator is one character that cannot be part of a number.
    if (date != 0 && in.Separator.size() == 1 && !HasDigit(in.Separator)) {
        int year = 0, month = 0, day = 0;
        plat::DecodeDate(date, year, month, day);
        // Kinds above 3 are compared only from the year 1912 on.
        if (in.Kind <= 3 || year > 1911)
            fuzz::Check(qvx::TextToDate(qvx::DateToText(in.Kind, in.Separator, date), in.Kind, in.Separator) == date);
    }

    const std::string compact = qvx::TextToCompactDate(in.Text, in.Kind, in.Separator);
    // Either the "0" of no date or at least eight characters, never a shorter piece.
    fuzz::Check(compact == "0" || compact.size() >= 8);
    // 30 December 1899 is day 0, which reads as no date.
    if (qvx::IsValidCompactDate(compact) && compact != "0" && compact != "18991230")
        fuzz::Check(qvx::CompactTextToDate(compact) != 0);
    fuzz::Check(std::isfinite(qvx::CompactTextToDate(in.Text)));
    fuzz::Check(std::isfinite(qvx::CompactTextToDateTime(in.Text)));
    qvx::IsValidCompactDate(in.Text);

    // Without a NUL the whole text is the first duration and the second is empty.
    const std::size_t nul = in.Text.find('\0');
    const std::string a = in.Text.substr(0, nul);
    const std::string b = nul == std::string::npos ? std::string() : in.Text.substr(nul + 1);
    // The third sign runs from -3 to 3, as Kind is 0 to 6, so 0 and factors beyond one are tried
    // too.
    for (int sign : {1, -1, in.Kind - 3}) {
        const plat::Variant sum = qvx::AddDurationTexts(a, b, sign);
        fuzz::Check(sum.IsArray() && sum.LowBound(1) == 0 && sum.HighBound(1) == 1);
        const std::int64_t total = sum.At(0).AsInteger();
        const std::string text = sum.At(1).AsString();
        // Both elements must agree: "000:00:00" demands a total of 0, another text must be what
        // SecondsToDurationText writes for the total.
        fuzz::Check(text == "000:00:00" ? total == 0 : text == qvx::SecondsToDurationText(total));
    }
    return 0;
}
