/*
 * Converts integers, Booleans, enumerations and sets to and from one 64-bit ordinal, so property
 * code can carry them all in one type. A set is a bit mask: holding members 0 and 2 it has the
 * ordinal 1 + 4 = 5.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace plat {

// A Pascal-style set over an enumeration with at most 64 members; its
// ordinal has bit n set for member n.
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members)
    {
        for (E member : members)
            Include(member);
    }

    static constexpr TSet FromInt(std::int64_t bits)
    {
        TSet set;
        set.m_bits = static_cast<std::uint64_t>(bits);
        return set;
    }
    // A set holding member 63 gives a negative ordinal; FromInt restores the same bits.
    constexpr std::int64_t ToInt() const { return static_cast<std::int64_t>(m_bits); }

    constexpr bool Contains(E member) const { return (m_bits & Bit(member)) != 0; }
    constexpr void Include(E member) { m_bits |= Bit(member); }
    constexpr void Exclude(E member) { m_bits &= ~Bit(member); }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr bool operator==(const TSet&) const = default;

private:
    // The member's value must lie in 0 to 63, as a wider shift is undefined.
    static constexpr std::uint64_t Bit(E member) { return std::uint64_t{1} << static_cast<unsigned>(member); }

    std::uint64_t m_bits = 0;
};

// Ordinal conversions of integers, Booleans, enumerations and sets.
template <class T>
constexpr std::int64_t ToOrdinal(T value)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value));
    else if constexpr (std::is_integral_v<T>)
        return static_cast<std::int64_t>(value);
    else
        return value.ToInt();
}

template <class T>
constexpr T FromOrdinal(std::int64_t value)
{
    // Any nonzero ordinal becomes true. Other integers are cast, so high bits that do not fit are
    // lost: 300 as an 8-bit unsigned value gives 44.
    if constexpr (std::is_same_v<T, bool>)
        return value != 0;
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
        return static_cast<T>(value);
    else
        return T::FromInt(value);
}

} // namespace plat
