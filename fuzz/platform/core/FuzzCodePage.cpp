// Any bytes through every conversion: no crash, and a text that came out of
// a code page once comes out of a second round trip unchanged (the first may
// change it: Big5 F9F9 and A2A4 are both U+2550).
#include "platform/core/CodePage.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int codePage : {plat::CP_GB, plat::CP_BIG5, plat::CP_US, plat::CP_UTF8}) {
        const std::u16string wide = plat::ToUtf16(bytes, codePage);
        const std::string back = plat::FromUtf16(wide, codePage);
        if (plat::FromUtf16(plat::ToUtf16(back, codePage), codePage) != back)
            std::abort();
        plat::ConvertCodePage(bytes, codePage, plat::CP_GB);
        plat::ConvertCodePage(bytes, codePage, plat::CP_BIG5);
        plat::Utf16ToUtf8(wide);
    }
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    plat::FromUtf16(units, plat::CP_GB);
    plat::Utf16ToUtf8(units);
    return 0;
}
