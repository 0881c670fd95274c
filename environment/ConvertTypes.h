#pragma once

#include <cstdint>

namespace qvx {

// How texts and fonts are adapted between GB and Big5; the configuration
// readers compute it, the code converter applies it.
enum TConvertType : std::uint8_t {
    ctNone = 0,
    ctBig5ToGB = 1,
    ctGBToBig5 = 2,
    ctBig5Font = 3,
    ctGBFont = 4,
};

// Which configuration reader (client or server) a converter or language
// controller follows.
enum TDesignType : std::uint8_t {
    dtClient = 0,
    dtServer = 1,
};

} // namespace qvx
