#include "language/LanguageTables.h"

#include "language/RecodePair.h"
#include "platform/core/Exception.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace qvx {

namespace {

struct Entry {
    std::string_view Text;
    int Line;
};

bool IsBlank(std::string_view line)
{
    for (char c : line)
        if (static_cast<unsigned char>(c) > 0x20)
            return false;
    return true;
}

// Every non-blank line that is not a section header, in file order.
std::vector<Entry> SplitEntries(std::string_view text)
{
    std::vector<Entry> entries;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        if (!line.empty() && line[0] != '[' && !IsBlank(line))
            entries.push_back({line, lineNumber});
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++start;
    }
    return entries;
}

[[noreturn]] void BadValue(const std::string& fileName, const Entry& entry, std::string_view token,
                           const char* problem)
{
    throw plat::EConvertError(fileName + " line " + std::to_string(entry.Line) + ": '" + std::string(token) +
                              "' " + problem);
}

int Digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text after the first "=" up to the next one: a character that is
// skipped, then four hexadecimal digits, most significant first.
std::uint16_t ParseCode(const Entry& entry, const std::string& fileName)
{
    const std::size_t equals = entry.Text.find('=');
    if (equals == std::string_view::npos)
        BadValue(fileName, entry, entry.Text, "has no '='");
    std::string_view value = entry.Text.substr(equals + 1);
    value = value.substr(0, value.find('='));
    if (value.size() < 5)
        BadValue(fileName, entry, value, "is too short for a code");
    unsigned code = 0;
    for (std::size_t i = 1; i <= 4; ++i) {
        const int digit = Digit(value[i]);
        if (digit < 0)
            BadValue(fileName, entry, value.substr(i, 1), "is not a valid hexadecimal digit");
        code = code * 16 + unsigned(digit);
    }
    return std::uint16_t(code);
}

bool IsUnmapped(std::uint16_t code)
{
    return (code >> 8) <= 0x20 && (code & 0xFF) <= 0x20;
}

// The entry's two bytes, or the pair recoded when the entry maps nothing.
char* AppendMapped(char* out, std::uint16_t code, TRecodeDirection direction, unsigned char lead,
                   unsigned char trail)
{
    if (IsUnmapped(code))
        return out + RecodePair(direction, lead, trail, out);
    *out++ = static_cast<char>(code >> 8);
    *out++ = static_cast<char>(code & 0xFF);
    return out;
}

// A character beyond the end of its table is unmapped.
std::uint16_t EntryAt(const std::vector<std::uint16_t>& table, int index)
{
    return index >= 0 && std::size_t(index) < table.size() ? table[std::size_t(index)] : 0;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

int GBIndex(unsigned char a, unsigned char t)
{
    if (a >= 0xA1 && a <= 0xA9 && t >= 0xA1 && t <= 0xFE)
        return (a - 0xA1) * 94 + (t - 0xA1);
    if (a >= 0xB0 && a <= 0xF7 && t >= 0xA1 && t <= 0xFE)
        return 1410 + (a - 0xB0) * 94 + (t - 0xA1);
    if (a >= 0x81 && a <= 0xA0 && t >= 0x40 && t <= 0xFE)
        return 8178 + (a - 0x81) * 191 + (t - 0x40);
    if (a >= 0xAA && a <= 0xFE && t >= 0x40 && t <= 0xA0)
        return 14290 + (a - 0xAA) * 97 + (t - 0x40);
    if (a >= 0xA8 && a <= 0xA9 && t >= 0x40 && t <= 0xA0)
        return 22535 + (a - 0xA8) * 97 + (t - 0x40);
    return -1;
}

int Big5Index(unsigned char a, unsigned char t)
{
    int index = -1;
    if (t >= 0x40 && t <= 0x7E)
        index = (a - 0xA1) * 157 + (t - 0x40);
    else if (t >= 0xA1 && t <= 0xFE)
        index = (a - 0xA1) * 157 + 63 + (t - 0xA1);
    return index < 0 ? -1 : index;
}

void TLanguageTables::LoadFromFile(const std::string& fileName)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"), std::fclose);
    if (!file) {
        const int error = errno;
        throw plat::EInOutError("Cannot open " + fileName + ": " + std::strerror(error), error);
    }
    std::string text;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, got);
    if (std::ferror(file.get())) {
        const int error = errno;
        throw plat::EInOutError("Cannot read " + fileName + ": " + std::strerror(error), error);
    }
    LoadFromText(text, fileName);
}

void TLanguageTables::LoadFromText(std::string_view text, const std::string& fileName)
{
    const std::vector<Entry> entries = SplitEntries(text);
    std::size_t big5Count = 0;
    std::size_t gbCount = 0;
    for (const Entry& entry : entries) {
        if (StartsWith(entry.Text, "BIG5"))
            ++big5Count;
        else if (StartsWith(entry.Text, "GB"))
            ++gbCount;
    }
    // Positions decide, not prefixes: the first big5Count entries fill the
    // Big5 table and the next gbCount entries the GB table.
    m_big5Table.assign(big5Count, 0);
    m_gbTable.assign(gbCount, 0);
    for (std::size_t i = 0; i < big5Count; ++i)
        m_big5Table[i] = ParseCode(entries[i], fileName);
    for (std::size_t i = 0; i < gbCount; ++i)
        m_gbTable[i] = ParseCode(entries[big5Count + i], fileName);
}

std::string TLanguageTables::GBTextToBig5(std::string_view gb) const
{
    // Every input byte gives at most two output bytes.
    std::string result(gb.size() * 2, '\0');
    char* out = result.data();
    const auto* in = reinterpret_cast<const unsigned char*>(gb.data());
    const std::size_t n = gb.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = in[i];
        if (b == 0x80) {
            *out++ = '\xA3';
            *out++ = '\xE1';
            ++i;
        } else if (b >= 0x81 && i + 1 < n && in[i + 1] != 0x7F) {
            const unsigned char t = in[i + 1];
            out = AppendMapped(out, EntryAt(m_gbTable, GBIndex(b, t)), TRecodeDirection::GBToBig5, b, t);
            i += 2;
        } else {
            *out++ = static_cast<char>(b);
            ++i;
        }
    }
    result.resize(std::size_t(out - result.data()));
    return result;
}

std::string TLanguageTables::Big5TextToGB(std::string_view big5) const
{
    std::string result(big5.size(), '\0');
    char* out = result.data();
    const auto* in = reinterpret_cast<const unsigned char*>(big5.data());
    const std::size_t n = big5.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = in[i];
        const unsigned char t = i + 1 < n ? in[i + 1] : 0;
        if (b >= 0x80 && ((t >= 0x40 && t <= 0x7E) || (t >= 0xA1 && t <= 0xFE))) {
            const int index = Big5Index(b, t);
            if (b == 0xA3 && t == 0xE1 && std::size_t(index) < m_big5Table.size())
                *out++ = '\x80';
            else
                out = AppendMapped(out, EntryAt(m_big5Table, index), TRecodeDirection::Big5ToGB, b, t);
            i += 2;
        } else {
            *out++ = static_cast<char>(b);
            ++i;
        }
    }
    result.resize(std::size_t(out - result.data()));
    return result;
}

} // namespace qvx
