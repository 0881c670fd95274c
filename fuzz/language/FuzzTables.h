#pragma once

#include "language/LanguageTables.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace qvxfuzz {

// Full-size tables in which every fifth entry is unmapped and the others map
// to codes whose two bytes are at least 0x40, so that no byte below 0x3F can
// come out of a table.
inline const qvx::TLanguageTables& Tables()
{
    static const qvx::TLanguageTables tables = [] {
        std::string text = "[BIG5]\n";
        char line[32];
        for (int n = 0; n < 14758 + 22729; ++n) {
            if (n == 14758)
                text += "[GB]\n";
            const unsigned code = n % 5 == 0 ? (n % 2 ? 0x2020 : 0) : (0xA1 + n % 90) << 8 | (0x40 + n % 0x3F);
            std::snprintf(line, sizeof line, "%s= %04X\n", n < 14758 ? "BIG5" : "GB", code);
            text += line;
        }
        qvx::TLanguageTables made;
        made.LoadFromText(text, "fuzz Language");
        return made;
    }();
    return tables;
}

inline std::string LowBytes(std::string_view text)
{
    std::string kept;
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x3F)
            kept += c;
    return kept;
}

// What every conversion must keep: each byte below 0x3F in its order, and at
// most twice (GB to Big5) or once (Big5 to GB) the input's length.
inline void Check(std::string_view input, std::string_view output, std::size_t growth)
{
    if (output.size() > input.size() * growth || LowBytes(input) != LowBytes(output))
        std::abort();
}

} // namespace qvxfuzz
