#pragma once

#include <cstddef>
#include <string_view>

namespace plat {

// The text of a variant in 24 bytes (a std::string takes 32): up to 23 bytes
// are kept inside, longer texts on the heap. The last byte holds the inside
// length, or kOnHeap.
class VariantText {
public:
    explicit VariantText(std::string_view text);
    VariantText(const VariantText& other);
    VariantText(VariantText&& other) noexcept;
    ~VariantText();
    VariantText& operator=(const VariantText&) = delete;
    VariantText& operator=(VariantText&&) = delete;

    std::string_view View() const;

private:
    static constexpr std::size_t kInside = 23;
    static constexpr unsigned char kOnHeap = 0xff;

    bool OnHeap() const { return static_cast<unsigned char>(m_bytes[kInside]) == kOnHeap; }
    char* HeapData() const;
    std::size_t HeapSize() const;

    alignas(8) char m_bytes[kInside + 1];
};

} // namespace plat
