/*
 * Keeps an array's header and its elements in one heap block. Allocate obtains the block with raw
 * element space, and Create, Clone and Redimmed must construct all m_count elements before the
 * block is handed out, because the last Release destroys that many. Two-dimensional elements lie
 * row by row, with the last dimension running fastest.
 */
#include "platform/core/VariantArray.h"

#include "platform/core/Exception.h"

#include <algorithm>
#include <memory>
#include <new>

namespace plat {

namespace {

// Far more than any call carries; bounds beyond it are corrupt, and would
// otherwise ask for gigabytes.
constexpr std::int64_t kMaxElements = std::int64_t(1) << 24;

std::int64_t CheckedCount(int low, int high)
{
    // Computed in 64 bits because high - low can overflow an int. [0..-1] counts 0 and is allowed;
    // [0..-2] counts -1 and throws.
    const std::int64_t count = std::int64_t(high) - low + 1;
    if (count < 0)
        throw EVariantError("Invalid variant array bounds [" + std::to_string(low) + ".." + std::to_string(high) + "]");
    return count;
}

void CheckTotal(std::int64_t count)
{
    if (count > kMaxElements)
        throw EVariantError("Variant array of " + std::to_string(count) + " elements is too large");
}

void RequireWithin(const ArrayBound& bound, int index)
{
    if (index < bound.Low || index > bound.High)
        throw EVariantError("Variant array index " + std::to_string(index) + " out of bounds [" + std::to_string(bound.Low) + ".." + std::to_string(bound.High) + "]");
}

} // namespace

VariantArray* VariantArray::Allocate(const std::array<ArrayBound, 2>& bounds, std::uint8_t dims, std::size_t count)
{
    void* block = ::operator new(sizeof(VariantArray) + count * sizeof(Variant));
    auto* array = new (block) VariantArray;
    array->m_bounds = bounds;
    array->m_dims = dims;
    array->m_count = static_cast<std::uint32_t>(count);
    return array;
}

VariantArray* VariantArray::Create(std::span<const ArrayBound> bounds)
{
    if (bounds.empty() || bounds.size() > 2)
        throw EVariantError("Variant array must have one or two dimensions, not " + std::to_string(bounds.size()));
    std::int64_t count = 1;
    // Multiplies the given dimensions only: [0..2] by [1..4] makes 12. The unused second entry of
    // `kept` has count 0 and would wipe out the product.
    for (const ArrayBound& b : bounds)
        count *= CheckedCount(b.Low, b.High);
    CheckTotal(count);
    std::array<ArrayBound, 2> kept{};
    std::copy(bounds.begin(), bounds.end(), kept.begin());
    VariantArray* array = Allocate(kept, static_cast<std::uint8_t>(bounds.size()), static_cast<std::size_t>(count));
    std::uninitialized_default_construct_n(array->Elements(), array->m_count);
    return array;
}

VariantArray* VariantArray::Clone() const
{
    VariantArray* copy = Allocate(m_bounds, m_dims, m_count);
    try {
        // Elements that are arrays themselves are shared with the original, not cloned. On a throw
        // uninitialized_copy_n destroys what it had built, so only the memory is freed; Release
        // would destroy elements that do not exist.
        std::uninitialized_copy_n(Elements(), m_count, copy->Elements());
    } catch (...) {
        ::operator delete(copy);
        throw;
    }
    return copy;
}

// Moves the elements out and gives up the caller's reference, so the caller must be the only
// holder.
VariantArray* VariantArray::Redimmed(int newHigh)
{
    std::array<ArrayBound, 2> bounds = m_bounds;
    ArrayBound& last = bounds[static_cast<std::size_t>(m_dims - 1)];
    const auto rows = static_cast<std::size_t>(m_dims == 2 ? m_bounds[0].Count() : 1);
    const std::int64_t count = CheckedCount(last.Low, newHigh);
    CheckTotal(count * static_cast<std::int64_t>(rows));
    const auto oldCount = static_cast<std::size_t>(last.Count());
    const auto newCount = static_cast<std::size_t>(count);
    last.High = newHigh;
    VariantArray* resized = Allocate(bounds, m_dims, rows * newCount);
    std::uninitialized_default_construct_n(resized->Elements(), resized->m_count);
    const std::size_t kept = std::min(oldCount, newCount);
    for (std::size_t r = 0; r < rows; ++r) {
        // Rows change width, so positions shift: going from 3 to 2 columns, row 1 column 0 moves
        // from slot 3 to slot 2. Elements beyond `kept` are left to die with the old block.
        for (std::size_t c = 0; c < kept; ++c)
            resized->Elements()[r * newCount + c] = std::move(Elements()[r * oldCount + c]);
    }
    Release();
    return resized;
}

void VariantArray::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last holder. The
    // acquire-release order makes other threads' earlier writes visible before the destruction.
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        Destroy();
}

void VariantArray::Destroy()
{
    // The elements go first, while m_count can still be read from the header.
    std::destroy_n(Elements(), m_count);
    this->~VariantArray();
    ::operator delete(this);
}

const ArrayBound& VariantArray::Bound(int dim) const
{
    if (dim < 1 || dim > DimCount())
        throw EVariantError("Variant array has no dimension " + std::to_string(dim));
    return m_bounds[static_cast<std::size_t>(dim - 1)];
}

bool VariantArray::operator==(const VariantArray& other) const
{
    if (m_dims != other.m_dims)
        return false;
    for (std::size_t d = 0; d < m_dims; ++d) {
        if (m_bounds[d].Low != other.m_bounds[d].Low || m_bounds[d].High != other.m_bounds[d].High)
            return false;
    }
    // Equal bounds imply equal counts, so the other array needs no end of its own.
    return std::equal(Elements(), Elements() + m_count, other.Elements());
}

std::string VariantArray::DescribeBounds() const
{
    std::string text = "[";
    for (std::size_t d = 0; d < m_dims; ++d) {
        if (d > 0)
            text += ", ";
        text += std::to_string(m_bounds[d].Low) + ".." + std::to_string(m_bounds[d].High);
    }
    return text + "]";
}

void VariantArray::RefuseIndex(int dims, int i, int j) const
{
    // Tested first, since bounds messages would mislead when the number of indexes is wrong; then
    // the first index outside its bounds is named.
    if (DimCount() != dims)
        throw EVariantError("Variant array has " + std::to_string(DimCount()) + " dimension(s), indexed with " + std::to_string(dims));
    RequireWithin(m_bounds[0], i);
    RequireWithin(m_bounds[1], j);
    throw EVariantError("Variant array index out of bounds"); // not reached: an index was outside
}

} // namespace plat
