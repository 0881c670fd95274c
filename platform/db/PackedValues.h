#pragma once

#include "platform/core/Variant.h"

#include <cstddef>
#include <string>
#include <vector>

namespace plat {

// The values as read of a row changed here, kept to be sent as its original
// values, read as old values or put back. Each scalar (empty, null, number,
// boolean, date, text) takes a tag byte and its own bytes, a fraction of a
// variant's size; a row holding anything else (an object, an array) keeps
// its variants as they are.
class TPackedValues {
public:
    TPackedValues() = default;
    explicit TPackedValues(const std::vector<Variant>& values);

    bool Empty() const { return m_count == 0; }
    std::size_t Size() const { return m_count; }
    void Clear();

    // Raises EVariantError past the last value.
    Variant At(std::size_t index) const;
    std::vector<Variant> Unpack() const;

private:
    std::string m_bytes;
    std::size_t m_count = 0;
    std::vector<Variant> m_unpacked; // when some value has no packed form
};

} // namespace plat
