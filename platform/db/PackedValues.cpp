/*
 * Stores a row's values as one byte string, each value as a tag byte followed by as many bytes as
 * its type needs. Packing and unpacking must agree on tag, width and order, because nothing else
 * marks where a value starts. A row with a value that has no byte form is kept whole as variants
 * instead, and a non-empty m_unpacked is what tells the two forms apart. Numbers are copied in the
 * machine's own byte order, so the bytes suit use inside the process.
 */
#include "platform/db/PackedValues.h"

#include "platform/core/Exception.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace plat {

namespace {

// A new VarType that carries data must be listed here or get a case in both PackOne and UnpackOne;
// otherwise just its tag is stored and it reads back as empty.
bool Packable(const Variant& value)
{
    switch (value.Type()) {
    case VarType::Dispatch:
    case VarType::Array:
    case VarType::ByRef: return false;
    default: return true;
    }
}

template <typename T>
void Append(std::string& bytes, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));
}

template <typename T>
T Take(const std::string& bytes, std::size_t& at)
{
    T value;
    // Values lie at arbitrary offsets, so the bytes are copied out; a cast pointer could be
    // misaligned.
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return value;
}

// Lengths below 128 take one byte, the common case of a column's text.
void AppendLength(std::string& bytes, std::size_t length)
{
    // Seven bits go into each byte, lowest first, and the high bit says that more follow. A length
    // of 300 becomes AC 02: 300 & 7f is 2C, plus the high bit, then 300 >> 7 is 2.
    while (length >= 0x80) {
        bytes += static_cast<char>((length & 0x7f) | 0x80);
        length >>= 7;
    }
    bytes += static_cast<char>(length);
}

std::size_t TakeLength(const std::string& bytes, std::size_t& at)
{
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        length |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return length;
    }
}

void PackOne(std::string& bytes, const Variant& value)
{
    bytes += static_cast<char>(value.Type());
    switch (value.Type()) {
    case VarType::Integer: Append(bytes, value.AsInteger()); break;
    case VarType::Float: Append(bytes, value.AsFloat()); break;
    case VarType::Date: Append(bytes, value.AsDate()); break;
    case VarType::Boolean: bytes += static_cast<char>(value.AsBoolean()); break;
    case VarType::String: {
        const std::string text = value.AsString();
        AppendLength(bytes, text.size());
        bytes += text;
        break;
    }
    default: break;
    }
}

Variant UnpackOne(const std::string& bytes, std::size_t& at)
{
    const auto type = static_cast<VarType>(bytes[at++]);
    switch (type) {
    case VarType::Null: return Variant::Null();
    case VarType::Integer: return Variant(Take<std::int64_t>(bytes, at));
    case VarType::Float: return Variant(Take<double>(bytes, at));
    case VarType::Date: return Variant::FromDate(Take<double>(bytes, at));
    case VarType::Boolean: return Variant(bytes[at++] != 0);
    case VarType::String: {
        const std::size_t length = TakeLength(bytes, at);
        // The position moves past the text first, so the text starts at at - length.
        at += length;
        return Variant(std::string_view(bytes).substr(at - length, length));
    }
    default: return Variant();
    }
}

} // namespace

TPackedValues::TPackedValues(const std::vector<Variant>& values)
    : m_count(values.size())
{
    // One such value switches the entire row to the variant form. An empty row passes the test and
    // stays packed with a count of 0.
    if (!std::all_of(values.begin(), values.end(), Packable)) {
        m_unpacked = values;
        return;
    }
    for (const Variant& value : values)
        PackOne(m_bytes, value);
    m_bytes.shrink_to_fit();
}

void TPackedValues::Clear()
{
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_unpacked.clear();
    m_count = 0;
}

Variant TPackedValues::At(std::size_t index) const
{
    if (index >= m_count)
        throw EVariantError("Original value " + std::to_string(index) + " of " + std::to_string(m_count) + " asked for");
    if (!m_unpacked.empty())
        return m_unpacked[index];
    // Widths vary, so there is no jumping to a value: those before it are decoded and dropped. To
    // read a full row, Unpack does it in one pass, while calling At for each index starts over
    // every time.
    std::size_t at = 0;
    for (std::size_t i = 0; i < index; ++i)
        UnpackOne(m_bytes, at);
    return UnpackOne(m_bytes, at);
}

std::vector<Variant> TPackedValues::Unpack() const
{
    if (!m_unpacked.empty())
        return m_unpacked;
    std::vector<Variant> values;
    values.reserve(m_count);
    std::size_t at = 0;
    for (std::size_t i = 0; i < m_count; ++i)
        values.push_back(UnpackOne(m_bytes, at));
    return values;
}

} // namespace plat
