/*
 * Keeps an INI file in memory as sections of lines, in file order, and writes it back with
 * comments and blank lines kept. The constructor parses the file once; reads and changes then work
 * on memory alone until UpdateFile is called. Lookups go through two levels of index, section name
 * to section and key to line, both under upper-cased names. The indexes hold positions, so code
 * that inserts or removes a section or line must bring them up to date before the next lookup.
 */
#include "platform/core/IniFile.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace plat {

namespace {

// A file that is missing or cannot be read gives an empty text, so the constructor then starts
// with no sections instead of raising an error.
std::string ReadWholeFile(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream content;
    content << in.rdbuf();
    return in.bad() ? std::string() : content.str();
}

// Takes the error number as an argument because a cleanup call between the failure and the raise
// may change errno.
[[noreturn]] void RaiseWriteError(const std::string& fileName, int error)
{
    throw EInOutError("Cannot write '" + fileName + "': " + std::strerror(error), error);
}

} // namespace

TIniFile::TIniFile(std::string fileName)
    : m_fileName(std::move(fileName))
{
    Parse(ReadWholeFile(m_fileName));
}

void TIniFile::Parse(std::string_view text)
{
    // Points into m_sections, whose growth may move the elements; it is therefore set anew right
    // after each push_back.
    Section* current = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(start, end - start);
        // One line ending in CR LF is enough for UpdateFile to write the whole file that way.
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
            m_crlf = true;
        }
        start = end + 1;

        const std::string trimmed = Trim(raw);
        if (!trimmed.empty() && trimmed[0] == '[') {
            const size_t close = trimmed.find(']');
            // A header without "]" takes the rest of the line as its name.
            const std::string name = Trim(std::string_view(trimmed).substr(1, close == std::string::npos ? std::string::npos : close - 1));
            const std::string upper = UpperCase(name, CP_SINGLE_BYTE);
            auto found = m_sectionIndex.find(upper);
            if (found == m_sectionIndex.end()) {
                m_sectionIndex.emplace(upper, m_sections.size());
                m_sections.push_back(Section{name, {}, {}});
                current = &m_sections.back();
            } else {
                // A section that appears again continues the first one, so UpdateFile writes the
                // two as one block at the first one's place.
                current = &m_sections[found->second];
            }
            continue;
        }
        Line line;
        line.Raw = std::string(raw);
        const size_t eq = trimmed.find('=');
        // Comments, blank lines and lines without a key keep only their Raw text, and their empty
        // Key marks them for the other methods. The split is at the first "=", so "a=b=c" has the
        // value "b=c".
        if (!trimmed.empty() && trimmed[0] != ';' && eq != std::string::npos && eq > 0) {
            line.Key = Trim(std::string_view(trimmed).substr(0, eq));
            line.Value = Trim(std::string_view(trimmed).substr(eq + 1));
        }
        // Lines ahead of the first header are kept just to be written back; no lookup reaches
        // them, even those of the form key=value.
        if (!current) {
            m_preamble.push_back(std::move(line));
            continue;
        }
        if (!line.Key.empty())
            current->Index.emplace(UpperCase(line.Key, CP_SINGLE_BYTE), current->Lines.size());
        current->Lines.push_back(std::move(line));
    }
}

// The pointer is good only until sections are added or erased.
const TIniFile::Section* TIniFile::FindSection(std::string_view name) const
{
    auto found = m_sectionIndex.find(UpperCase(name, CP_SINGLE_BYTE));
    return found == m_sectionIndex.end() ? nullptr : &m_sections[found->second];
}

const TIniFile::Line* TIniFile::FindLine(std::string_view section, std::string_view key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    auto found = s->Index.find(UpperCase(key, CP_SINGLE_BYTE));
    return found == s->Index.end() ? nullptr : &s->Lines[found->second];
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    const Line* line = FindLine(section, key);
    return line ? line->Value : std::string(defaultValue);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    const Line* line = FindLine(section, key);
    int value = 0;
    // The default serves both for a missing key and for a value that is not an integer.
    return line && TryStrToInt(line->Value, value) ? value : defaultValue;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    const Line* line = FindLine(section, key);
    if (!line)
        return defaultValue;
    int number = 0;
    // Numbers are tried first and any but 0 is true, so "2" reads as true. Text that is neither a
    // number nor one of the four words gives the default.
    if (TryStrToInt(line->Value, number))
        return number != 0;
    if (SameText(line->Value, "True") || SameText(line->Value, "Yes"))
        return true;
    if (SameText(line->Value, "False") || SameText(line->Value, "No"))
        return false;
    return defaultValue;
}

void TIniFile::ReadSection(std::string_view section, TStringList& keys) const
{
    keys.BeginUpdate();
    // The list is emptied before the search, so an unknown section gives an empty list and not the
    // caller's old contents.
    keys.Clear();
    if (const Section* s = FindSection(section)) {
        for (size_t i = 0; i < s->Lines.size(); ++i) {
            const Line& line = s->Lines[i];
            // Only the first of repeated keys is the key's line.
            if (!line.Key.empty() && s->Index.at(UpperCase(line.Key, CP_SINGLE_BYTE)) == i)
                keys.Add(line.Key);
        }
    }
    keys.EndUpdate();
}

void TIniFile::ReadSections(TStringList& sections) const
{
    sections.BeginUpdate();
    sections.Clear();
    for (const Section& s : m_sections)
        sections.Add(s.Name);
    sections.EndUpdate();
}

// Unlike ReadSection, this lists repeated keys each time they occur.
void TIniFile::ReadSectionValues(std::string_view section, TStringList& lines) const
{
    lines.BeginUpdate();
    lines.Clear();
    if (const Section* s = FindSection(section)) {
        for (const Line& line : s->Lines) {
            if (!line.Key.empty())
                lines.Add(line.Key + "=" + line.Value);
        }
    }
    lines.EndUpdate();
}

bool TIniFile::SectionExists(std::string_view section) const
{
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return FindLine(section, key) != nullptr;
}

// Finds the section or appends an empty one at the end. The reference is good only until
// m_sections changes again.
TIniFile::Section& TIniFile::SectionForWrite(std::string_view name)
{
    const std::string trimmed = Trim(name);
    const std::string upper = UpperCase(trimmed, CP_SINGLE_BYTE);
    auto found = m_sectionIndex.find(upper);
    if (found != m_sectionIndex.end())
        return m_sections[found->second];
    m_sectionIndex.emplace(upper, m_sections.size());
    m_sections.push_back(Section{trimmed, {}, {}});
    return m_sections.back();
}

// Needed after lines are inserted or removed, since the positions behind them shift. Going from
// the top keeps the rule that the first of repeated keys counts.
void TIniFile::Reindex(Section& section)
{
    section.Index.clear();
    for (size_t i = 0; i < section.Lines.size(); ++i) {
        if (!section.Lines[i].Key.empty())
            section.Index.emplace(UpperCase(section.Lines[i].Key, CP_SINGLE_BYTE), i);
    }
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string name = Trim(key);
    // These names would not come back as the same key when the file is parsed: "a=b" would split
    // at the "=", "[" would start a header and ";" a comment. The checks precede SectionForWrite,
    // so a refused call does not leave a new empty section behind.
    if (name.empty() || name.find('=') != std::string::npos || name[0] == '[' || name[0] == ';')
        throw EInOutError("Invalid key name '" + std::string(key) + "' for '" + m_fileName + "'", EINVAL);
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw EInOutError("Value of '" + name + "' for '" + m_fileName + "' holds a line break", EINVAL);
    if (section.find_first_of("]\r\n") != std::string_view::npos)
        throw EInOutError("Invalid section name '" + std::string(section) + "' for '" + m_fileName + "'", EINVAL);
    Section& s = SectionForWrite(section);
    // Raw is built anew because UpdateFile writes Raw, not Key and Value. Spacing around the "="
    // is not kept: "Size = 1" set to 2 becomes "Size=2".
    Line line{name, Trim(value), name + "=" + Trim(value)};
    auto found = s.Index.find(UpperCase(name, CP_SINGLE_BYTE));
    if (found != s.Index.end()) {
        // The line stays in its place and the key differs at most in case, so the index still
        // holds.
        s.Lines[found->second] = std::move(line);
        return;
    }
    // After the section's last key, so that trailing blank lines and comments stay last.
    size_t at = s.Lines.size();
    // With two keys and then a blank line, at goes from 3 to 2 and the new key lands before the
    // blank. In a section without keys it goes to the top.
    while (at > 0 && s.Lines[at - 1].Key.empty())
        --at;
    s.Lines.insert(s.Lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    Reindex(s);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    auto found = m_sectionIndex.find(UpperCase(section, CP_SINGLE_BYTE));
    if (found == m_sectionIndex.end())
        return;
    Section& s = m_sections[found->second];
    const std::string upper = UpperCase(key, CP_SINGLE_BYTE);
    // Removes all repeats of the key; were only the first removed, the next one would become the
    // key's value.
    std::erase_if(s.Lines, [&](const Line& line) { return !line.Key.empty() && UpperCase(line.Key, CP_SINGLE_BYTE) == upper; });
    Reindex(s);
}

void TIniFile::EraseSection(std::string_view section)
{
    auto found = m_sectionIndex.find(UpperCase(section, CP_SINGLE_BYTE));
    if (found == m_sectionIndex.end())
        return;
    m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(found->second));
    // Sections behind the erased one have moved up by one, so the positions are built again from
    // the names.
    m_sectionIndex.clear();
    for (size_t i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.emplace(UpperCase(m_sections[i].Name, CP_SINGLE_BYTE), i);
}

// Writes a temporary file and renames it over the old one, so that a failed write leaves the old
// file whole. Each line gets a line end, even a last one that had none.
void TIniFile::UpdateFile() const
{
    const char* eol = m_crlf ? "\r\n" : "\n";
    std::string text;
    for (const Line& line : m_preamble)
        text += line.Raw + eol;
    for (const Section& s : m_sections) {
        text += "[" + s.Name + "]" + eol;
        for (const Line& line : s.Lines)
            text += line.Raw + eol;
    }
    // It lies in the same folder because rename does not work across file systems; the process id
    // keeps two processes from sharing one temporary file.
    const std::string temp = m_fileName + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            RaiseWriteError(m_fileName, errno);
        out << text;
        // Pushes the buffered text out now, so that a full disk shows in the test below and not
        // unseen when the stream closes.
        out.flush();
        if (!out) {
            const int error = errno;
            std::remove(temp.c_str());
            RaiseWriteError(m_fileName, error);
        }
    }
    // The block above has closed the stream, so the file is complete before it takes the real
    // name.
    if (std::rename(temp.c_str(), m_fileName.c_str()) != 0) {
        const int error = errno;
        std::remove(temp.c_str());
        RaiseWriteError(m_fileName, error);
    }
}

} // namespace plat
