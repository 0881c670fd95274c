#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

// One msgpack element as it stands in received bytes: scalars read, strings,
// bins and extension bodies pointing into the bytes, containers by count.
struct WireItem {
    enum class Kind : std::uint8_t { Nil, Boolean, Unsigned, Signed, Float, Str, Bin, Ext, Array, Map };
    Kind Type = Kind::Nil;
    bool Boolean = false;
    std::uint64_t Unsigned = 0;
    std::int64_t Signed = 0; // negative integers only
    double Float = 0;
    std::string_view Bytes; // Str, Bin, Ext
    std::int8_t ExtType = 0;
    std::uint32_t Count = 0; // Array elements, Map pairs
};

// Reads msgpack straight from the bytes of a frame, so that nothing is
// built between the bytes and the variants. Raises ERpcError "Malformed
// message: ..." with the offset of a byte that is not msgpack or of a value
// cut short.
class WireReader {
public:
    explicit WireReader(std::string_view bytes, std::size_t offset = 0);

    WireItem Next();
    std::size_t Offset() const { return m_at; }
    std::size_t Remaining() const { return m_bytes.size() - m_at; }
    bool AtEnd() const { return m_at == m_bytes.size(); }
    // A reader of the same bytes from another offset.
    WireReader From(std::size_t offset) const { return WireReader(m_bytes, offset); }
    // The bytes from an offset to the end.
    std::string_view BytesFrom(std::size_t offset) const { return m_bytes.substr(offset); }

private:
    // Inline: every element of a frame is taken through it, twice over.
    std::string_view Take(std::size_t count)
    {
        if (count > Remaining()) [[unlikely]]
            CutShort();
        const std::string_view part(m_bytes.data() + m_at, count);
        m_at += count;
        return part;
    }
    [[noreturn]] void CutShort() const;
    std::uint64_t Word(std::size_t width);

    std::string_view m_bytes;
    std::size_t m_at;
};

// Walks one whole value from the reader's position and builds nothing. Refuses
// (ERpcError) a container announcing more elements than bytes are left and
// nesting deeper than maxDepth containers, and (ERpcLimit) a value whose
// variants would take more than `budget` bytes; answers what they will take.
std::size_t CheckWireValue(WireReader& reader, std::size_t maxDepth, std::size_t budget);

} // namespace plat
