// Both exports of the translator library on any bytes: they always succeed,
// and every byte below 0x3F (never part of a double-byte character) comes
// out in its order.
#include "translator/Razarodezo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string LowBytes(std::string_view text)
{
    std::string kept;
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x3F)
            kept += c;
    return kept;
}

void Convert(RazarodezoConvertFn convert, std::string_view input)
{
    std::string out(input.size() * 2 + 16, '\0');
    std::size_t length = out.size();
    if (convert(input.data(), input.size(), out.data(), &length) != RAZARODEZO_OK)
        std::abort();
    out.resize(length);
    if (LowBytes(out) != LowBytes(input))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Convert(GBtoBIG5, input);
    Convert(BIG5toGB, input);
    return 0;
}
