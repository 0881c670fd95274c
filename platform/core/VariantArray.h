#pragma once

#include "platform/core/Variant.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace plat {

// The elements of a variant array, in one block with its bounds. Variants
// share a block until one of them writes (copy on write): a packet's field
// descriptors kept by a dataset go into every delta without a copy, and a
// copy costs one reference instead of every element.
//
// Elements of the last dimension lie next to each other, so that a row of a
// two-dimensional array is contiguous and Redim of the last dimension keeps
// each row's leading elements.
class alignas(Variant) VariantArray {
public:
    // A block with the given bounds, every element empty; one reference.
    static VariantArray* Create(std::span<const ArrayBound> bounds);
    // A block of its own for a variant that is about to write (one reference).
    VariantArray* Clone() const;
    // The same elements under a last dimension ending at newHigh, those past
    // it dropped and new ones empty; this block is released.
    VariantArray* Redimmed(int newHigh);

    void AddRef() { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    bool Shared() const { return m_refs.load(std::memory_order_acquire) > 1; }

    int DimCount() const { return m_dims; }
    const ArrayBound& Bound(int dim) const;
    // Inline: every packet is read and written element by element.
    Variant& Element(int i)
    {
        if (m_dims != 1 || i < m_bounds[0].Low || i > m_bounds[0].High) [[unlikely]]
            RefuseIndex(1, i, 0);
        return Elements()[i - m_bounds[0].Low];
    }
    Variant& Element(int i, int j)
    {
        if (m_dims != 2 || i < m_bounds[0].Low || i > m_bounds[0].High || j < m_bounds[1].Low || j > m_bounds[1].High) [[unlikely]]
            RefuseIndex(2, i, j);
        return Elements()[static_cast<std::size_t>(i - m_bounds[0].Low) * static_cast<std::size_t>(m_bounds[1].Count()) + static_cast<std::size_t>(j - m_bounds[1].Low)];
    }
    const Variant& Element(int i) const { return const_cast<VariantArray*>(this)->Element(i); }
    const Variant& Element(int i, int j) const { return const_cast<VariantArray*>(this)->Element(i, j); }

    bool operator==(const VariantArray& other) const;
    std::string DescribeBounds() const;

private:
    VariantArray() = default;
    ~VariantArray() = default;
    static VariantArray* Allocate(const std::array<ArrayBound, 2>& bounds, std::uint8_t dims, std::size_t count);
    void Destroy();
    Variant* Elements() { return reinterpret_cast<Variant*>(this + 1); }
    const Variant* Elements() const { return reinterpret_cast<const Variant*>(this + 1); }
    // Raises EVariantError for indices of the wrong count or outside the bounds.
    [[noreturn]] void RefuseIndex(int dims, int i, int j) const;

    std::atomic<std::uint32_t> m_refs{1};
    std::uint8_t m_dims = 0;
    std::array<ArrayBound, 2> m_bounds{};
    std::uint32_t m_count = 0;
};

static_assert(sizeof(VariantArray) % alignof(Variant) == 0, "the elements follow the block's header");

} // namespace plat
