// The "Language" file loader on any bytes: it either loads or raises the
// conversion error, and the tables it leaves always convert.
#include "language/LanguageTables.h"
#include "platform/core/Exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qvx::TLanguageTables tables;
    try {
        tables.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz Language");
    } catch (const plat::EConvertError&) {
    }
    const std::string sample = "\xB0\xA1\xA4\x40\x80 a\xD6\xD0\xA3\xE1\xFE";
    tables.GBTextToBig5(sample);
    tables.Big5TextToGB(sample);
    return 0;
}
