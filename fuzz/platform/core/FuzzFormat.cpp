// Any bytes as a Format pattern (the host supplies message texts with
// placeholders): only EConvertError may come out, and output stays bounded.
#include "platform/core/Format.h"

#include "platform/core/Exception.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view format(reinterpret_cast<const char*>(data), size);
    const plat::Variant text("variant text");
    const plat::Variant number(12345);
    try {
        const std::string out = plat::Format(format, {7, -3, 2.675, "text", text, number, std::int64_t(-1), 1e300});
        if (out.size() > size * 5000 + 4096)
            std::abort();
    } catch (const plat::EConvertError&) {
    }
    return 0;
}
