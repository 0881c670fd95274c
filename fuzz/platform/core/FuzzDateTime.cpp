// Any bytes as date text and as a FormatDateTime pattern: no crash; a date
// that parses prints back to a text that parses to the same value.
#include "platform/core/DateTime.h"

#include "platform/core/Exception.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    plat::TDateTime value = 0;
    if (plat::TryStrToDateTime(text, value)) {
        const std::string printed = plat::FormatDateTime("yyyy/mm/dd hh:nn:ss.zzz", value);
        plat::TDateTime again = 0;
        if (!plat::TryStrToDateTime(printed, again) || std::fabs(again - value) > 1e-9)
            std::abort();
    }
    // The same bytes as a pattern, on a fixed date and on the earliest one.
    plat::FormatDateTime(text, plat::EncodeDate(2024, 3, 5) + plat::EncodeTime(14, 7, 9, 42));
    plat::FormatDateTime(text, plat::EncodeDate(1, 1, 1));
    return 0;
}
