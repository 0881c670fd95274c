#include "environment/TessaronU.h"

#include "platform/core/StrUtils.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// No installation and a temporary folder that cannot hold a Log folder: the
// decoder's error report fails fast instead of filling a disk.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QVX_MACHINE_STORE", "/nonexistent/qvx-fuzz-machine.ini", 1);
    setenv("TMPDIR", "/dev/null/qvx-fuzz", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string encoded(reinterpret_cast<const char*>(data), size);
    const std::string clear = qvx::DecodeSQLSa(encoded);
    if (clear == qvx::PasswordErrorMarker)
        return 0;
    // Every pair was hexadecimal: encoding the result gives the pairs back.
    const std::string pairs = plat::UpperCase(encoded.substr(0, size / 2 * 2));
    if (clear.empty()) {
        if (!pairs.empty() && pairs != qvx::EncodeSQLSa(""))
            std::abort();
        return 0;
    }
    if (qvx::EncodeSQLSa(clear) != pairs || clear.size() != size / 2)
        std::abort();
    return 0;
}
