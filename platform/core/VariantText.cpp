/*
 * Keeps a text either in the object's own bytes or in a heap block that it owns, and View and the
 * destructor read the last byte to tell which. In heap form the leading bytes hold the pointer and
 * then the size, moved in and out with memcpy because the storage is a plain char array.
 */
#include "platform/core/VariantText.h"

#include <cstring>

namespace plat {

static_assert(sizeof(VariantText) == 24);

VariantText::VariantText(std::string_view text)
{
    // A text of exactly 23 bytes still fits, as no terminator is stored; View relies on the length
    // alone.
    if (text.size() <= kInside) {
        std::memcpy(m_bytes, text.data(), text.size());
        m_bytes[kInside] = static_cast<char>(text.size());
        return;
    }
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    const std::size_t size = text.size();
    std::memcpy(m_bytes, &data, sizeof data);
    std::memcpy(m_bytes + sizeof data, &size, sizeof size);
    m_bytes[kInside] = static_cast<char>(kOnHeap);
}

VariantText::VariantText(const VariantText& other)
    : VariantText(other.View())
{
}

VariantText::VariantText(VariantText&& other) noexcept
{
    std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    other.m_bytes[kInside] = 0; // empty, inside: the heap text is ours now
}

VariantText::~VariantText()
{
    if (OnHeap())
        delete[] HeapData();
}

char* VariantText::HeapData() const
{
    char* data = nullptr;
    std::memcpy(&data, m_bytes, sizeof data);
    return data;
}

std::size_t VariantText::HeapSize() const
{
    std::size_t size = 0;
    std::memcpy(&size, m_bytes + sizeof(char*), sizeof size);
    return size;
}

std::string_view VariantText::View() const
{
    if (OnHeap())
        return {HeapData(), HeapSize()};
    return {m_bytes, static_cast<std::size_t>(static_cast<unsigned char>(m_bytes[kInside]))};
}

} // namespace plat
