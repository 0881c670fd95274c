/*
 * Converts any bytes with GBTextToBig5 and aborts when low bytes change or the length more than
 * doubles.
 */
#include "fuzz/language/FuzzTables.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    qvxfuzz::Check(input, qvxfuzz::Tables().GBTextToBig5(input), 2);
    return 0;
}
