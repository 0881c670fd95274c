/*
 * Keeps two lists beside their wire bytes, keyed by the address of the first element when sending
 * and by a hash of the bytes when receiving. The caller tries Written or Read first; on a miss it
 * packs or builds the list and hands it to NoteWritten or NoteRead, which meet in Note. EndMessage
 * has to follow each message, as Note looks for a key in this message and the last.
 */
#include "platform/automation/WireRepeats.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>

namespace plat {

// A kept list holds its elements, so while it is kept no other list has
// them at the same place, and a list written to stops sharing them.
std::uint64_t WireRepeats::ElementsKey(const Variant& list)
{
    return reinterpret_cast<std::uintptr_t>(&list.At(0));
}

WireRepeats::Kept* WireRepeats::Used(Kept& kept)
{
    kept.CameAgain = true;
    kept.LastUse = ++m_uses;
    return &kept;
}

const std::string* WireRepeats::Written(const Variant& list, int& height)
{
    const std::uint64_t key = ElementsKey(list);
    for (Kept& kept : m_kept) {
        if (!kept.List.IsEmpty() && kept.Key == key) {
            height = kept.Height;
            return &Used(kept)->Bytes;
        }
    }
    return nullptr;
}

void WireRepeats::NoteWritten(const Variant& list, std::string_view bytes, std::size_t values, int height)
{
    Note(ElementsKey(list), list, bytes, values, height);
}

const Variant* WireRepeats::Read(std::string_view from, std::uint32_t count, std::size_t& length)
{
    for (Kept& kept : m_kept) {
        // The bytes themselves are compared, not Key, so two lists with the same hash are never
        // mixed up.
        if (kept.List.IsEmpty() || kept.List.HighBound(1) + 1 != static_cast<int>(count)
            || from.size() < kept.Bytes.size() || std::memcmp(from.data(), kept.Bytes.data(), kept.Bytes.size()) != 0)
            continue;
        length = kept.Bytes.size();
        return &Used(kept)->List;
    }
    return nullptr;
}

void WireRepeats::NoteRead(std::string_view bytes, const Variant& list, std::size_t values)
{
    Note(std::hash<std::string_view>{}(bytes), list, bytes, values, 0);
}

void WireRepeats::Note(std::uint64_t key, const Variant& list, std::string_view bytes, std::size_t values,
                       int height)
{
    if (bytes.size() > kMaxBytes || values > kMaxValues)
        return;
    // A second appearance within one message counts as well.
    const bool cameBefore = std::find(m_lastMessage.begin(), m_lastMessage.end(), key) != m_lastMessage.end()
                            || std::find(m_thisMessage.begin(), m_thisMessage.end(), key) != m_thisMessage.end();
    if (!cameBefore) {
        m_thisMessage.push_back(key);
        return;
    }
    // False sorts before true, so a list that has not come again gives way even to one used longer
    // ago; an unused slot, with LastUse 0, goes first.
    Kept& slot = *std::min_element(m_kept.begin(), m_kept.end(), [](const Kept& a, const Kept& b) {
        return std::tie(a.CameAgain, a.LastUse) < std::tie(b.CameAgain, b.LastUse);
    });
    slot.Key = key;
    slot.List = list;
    slot.Bytes.assign(bytes);
    slot.Height = height;
    slot.CameAgain = false;
    slot.LastUse = ++m_uses;
    m_thisMessage.push_back(key);
}

void WireRepeats::EndMessage()
{
    m_lastMessage.swap(m_thisMessage);
    m_thisMessage.clear();
}

} // namespace plat
