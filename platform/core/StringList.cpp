/*
 * Keeps an ordered vector of strings and tells one optional handler when it changes. Mutators
 * alter m_lines first and then go through Changed, so the handler sees the finished list; while an
 * update is open, Changed only records that something happened. Access by index is range-checked
 * in Check. The name and value methods are built on linear searches, so the first matching line
 * wins.
 */
#include "platform/core/StringList.h"

#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"

#include <algorithm>

namespace plat {

TStringList::TStringList(std::initializer_list<std::string> lines)
    : m_lines(lines)
{
}

// A copy gets the lines; the handler belongs to the control that owns the original.
TStringList::TStringList(const TStringList& other)
    : m_lines(other.m_lines)
{
}

// This list keeps its own OnChange and notifies it, because Assign ends in Changed.
TStringList& TStringList::operator=(const TStringList& other)
{
    Assign(other);
    return *this;
}

// `limit` is exclusive: Count() for access to an existing line, Count() + 1 for Insert.
void TStringList::Check(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TStringList::Changed()
{
    if (m_updateCount > 0) {
        m_changedDuringUpdate = true;
        return;
    }
    if (OnChange)
        OnChange();
}

const std::string& TStringList::Strings(int index) const
{
    Check(index, Count());
    return m_lines[static_cast<size_t>(index)];
}

void TStringList::Put(int index, std::string line)
{
    Check(index, Count());
    m_lines[static_cast<size_t>(index)] = std::move(line);
    Changed();
}

int TStringList::Add(std::string line)
{
    m_lines.push_back(std::move(line));
    Changed();
    return Count() - 1;
}

void TStringList::Insert(int index, std::string line)
{
    // With three lines, index 3 passes and appends, while 4 throws.
    Check(index, Count() + 1);
    m_lines.insert(m_lines.begin() + index, std::move(line));
    Changed();
}

void TStringList::Delete(int index)
{
    Check(index, Count());
    m_lines.erase(m_lines.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list is no change, so the handler stays quiet.
    if (m_lines.empty())
        return;
    m_lines.clear();
    Changed();
}

void TStringList::AddStrings(const TStringList& other)
{
    if (other.m_lines.empty())
        return;
    const std::vector<std::string> lines = other.m_lines; // other may be this list
    m_lines.insert(m_lines.end(), lines.begin(), lines.end());
    Changed();
}

void TStringList::Assign(const TStringList& other)
{
    if (this == &other)
        return;
    m_lines = other.m_lines;
    Changed();
}

int TStringList::IndexOf(std::string_view line) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (SameText(m_lines[i], line))
            return static_cast<int>(i);
    }
    return -1;
}

std::string TStringList::Names(int index) const
{
    const std::string& line = Strings(index);
    // Only the first '=' separates: "a=b=c" has the name "a" and the value "b=c".
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string TStringList::ValueFromIndex(int index) const
{
    const std::string& line = Strings(index);
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

int TStringList::IndexOfName(std::string_view name) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        const size_t eq = line.find('=');
        // A line without '=' has no name and is skipped, even if its whole text equals `name`.
        if (eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), name))
            return static_cast<int>(i);
    }
    return -1;
}

std::string TStringList::Values(std::string_view name) const
{
    // "" can mean a missing name or a line such as "key="; IndexOfName tells them apart.
    const int index = IndexOfName(name);
    return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStringList::SetValues(std::string_view name, std::string_view value)
{
    const int index = IndexOfName(name);
    if (value.empty()) {
        // Only the first match goes; a later line with the same name then becomes the one Values
        // finds.
        if (index >= 0)
            Delete(index);
        return;
    }
    // The line takes the caller's spelling of the name: setting "KEY" to 2 turns "Key=1" into
    // "KEY=2".
    std::string line = std::string(name) + "=" + std::string(value);
    if (index >= 0)
        Put(index, std::move(line));
    else
        Add(std::move(line));
}

void TStringList::Sort()
{
    std::stable_sort(m_lines.begin(), m_lines.end(),
                     [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    Changed();
}

std::string TStringList::Text() const
{
    std::string text;
    size_t size = 0;
    for (const std::string& line : m_lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const std::string& line : m_lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TStringList::SetText(std::string_view text)
{
    // Collected apart from m_lines, since `text` may be a view into one of this list's own
    // strings.
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // CR LF is one break, but LF after LF is two: "a\r\n\nb" gives "a", "" and "b".
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    m_lines = std::move(lines);
    Changed();
}

std::string TStringList::Join(std::string_view delimiter) const
{
    std::string text;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            text += delimiter;
        text += m_lines[i];
    }
    return text;
}

void TStringList::BeginUpdate()
{
    ++m_updateCount;
}

void TStringList::EndUpdate()
{
    // An EndUpdate without its BeginUpdate is ignored, so the counter cannot go negative.
    if (m_updateCount == 0)
        return;
    if (--m_updateCount == 0 && m_changedDuringUpdate) {
        // Cleared before the handler runs; otherwise an update block opened inside the handler
        // would notify again without any change.
        m_changedDuringUpdate = false;
        Changed();
    }
}

} // namespace plat
