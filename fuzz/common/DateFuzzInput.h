#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

// The input of the date fuzzers: a kind byte (0..6), a separator-length byte
// (0..2), the separator, then the text.
struct DateInput {
    int Kind = 0;
    std::string Separator;
    std::string Text;
};

inline DateInput SplitDateInput(const std::uint8_t* data, std::size_t size)
{
    DateInput input;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() < 2)
        return input;
    input.Kind = std::uint8_t(bytes[0]) % 7;
    const std::size_t separatorLength = std::min<std::size_t>(std::uint8_t(bytes[1]) % 3, bytes.size() - 2);
    input.Separator = bytes.substr(2, separatorLength);
    input.Text = bytes.substr(2 + separatorLength);
    return input;
}

// An invariant that does not hold is a finding.
inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace fuzz
