/*
 * Reads and writes typed values kept in an INI file whose section names are backslash-separated
 * key paths. Reading goes from a key path through FindKeySection to the section name as the file
 * spells it, then to the raw text after '=', which ParseRegValue turns into a type and its
 * content. Writing runs the other way: a value is encoded as text and SectionFor picks the section
 * that receives it. The reader keeps its copy of the store from a successful OpenKeyReadOnly until
 * CloseKey or the next open. The writer changes its copy in memory until Save.
 */
#include "platform/core/MachineStore.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"

#include <cstdlib>

namespace plat {

namespace {

const char* const DefaultStorePath = "/etc/qvx/machine.ini";

// The section of `store` that names `keyPath`: "" for a key that has no
// section of its own but keys below it (as a registry has parent keys),
// nullopt when there is no such key.
std::optional<std::string> FindKeySection(const TIniFile& store, std::string_view keyPath)
{
    // Both sides are normalized and folded, so "\software\\qvx\" finds [Software\QVX]. The code
    // page is passed explicitly to keep the match independent of AnsiCodePage().
    const std::string wanted = UpperCase(NormalizeKeyPath(keyPath), CP_SINGLE_BYTE);
    TStringList sections;
    store.ReadSections(sections);
    bool parent = false;
    for (const std::string& section : sections) {
        const std::string path = UpperCase(NormalizeKeyPath(section), CP_SINGLE_BYTE);
        // An exact match ends the search, while a parent match must wait for the end of the loop:
        // the key's own section may come after the sections below it.
        if (path == wanted)
            return section;
        // The added backslash keeps "SOFTWARE\QV" from passing as the parent of "SOFTWARE\QVX". An
        // empty path means the root, which exists once the store lists a section; an empty store
        // has no root either.
        parent = parent || wanted.empty() || StartsText(wanted + "\\", path, CP_SINGLE_BYTE);
    }
    return parent ? std::optional<std::string>(std::string()) : std::nullopt;
}

// Sets `rest` to the text behind a type prefix, matched without regard to case. Without a prefix
// `rest` keeps its old value, so callers may use it only after true.
bool StartsWithPrefix(std::string_view text, std::string_view& rest)
{
    for (std::string_view prefix : {"sz:", "dword:", "hex:"}) {
        if (StartsText(prefix, text, CP_SINGLE_BYTE)) {
            rest = text.substr(prefix.size());
            return true;
        }
    }
    return false;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes the escapes of FormatRegString. On false `text` may hold a partial result, which
// ParseRegValue clears.
bool ParseQuoted(std::string_view raw, std::string& text)
{
    // raw starts with '"'; the closing quote must end it.
    if (raw.size() < 2 || raw.back() != '"')
        return false;
    const std::string_view body = raw.substr(1, raw.size() - 2);
    text.clear();
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '"')
            return false;
        if (c != '\\' || i + 1 == body.size()) {
            text += c;
            continue;
        }
        const char next = body[i + 1];
        switch (next) {
        case '\\': text += '\\'; ++i; break;
        case '"': text += '"'; ++i; break;
        case 'n': text += '\n'; ++i; break;
        case 'r': text += '\r'; ++i; break;
        case 't': text += '\t'; ++i; break;
        case 'x':
            // Both hex digits must lie inside the body: \x41 gives 4 * 16 + 1 = 65, the letter A.
            // With fewer digits the backslash is kept and the x follows as an ordinary character
            // in the next round.
            if (i + 3 < body.size() && HexDigit(body[i + 2]) >= 0 && HexDigit(body[i + 3]) >= 0) {
                text += static_cast<char>(HexDigit(body[i + 2]) * 16 + HexDigit(body[i + 3]));
                i += 3;
                break;
            }
            [[fallthrough]];
        default:
            // A lone backslash (a hand-written Windows path) stays as it is.
            text += c;
            break;
        }
    }
    return true;
}

bool ParseBinary(std::string_view text, std::string& bytes)
{
    bytes.clear();
    const std::string trimmed = Trim(text);
    // "hex:" with nothing behind it is a valid value of zero bytes, not a parse failure.
    if (trimmed.empty())
        return true;
    size_t start = 0;
    // The bound is inclusive so that a trailing comma yields one more, empty pair and is refused.
    // "0a, ff" gives the bytes 10 and 255, as blanks around a pair are trimmed.
    while (start <= trimmed.size()) {
        size_t comma = trimmed.find(',', start);
        if (comma == std::string::npos)
            comma = trimmed.size();
        const std::string pair = Trim(std::string_view(trimmed).substr(start, comma - start));
        if (pair.size() != 2 || HexDigit(pair[0]) < 0 || HexDigit(pair[1]) < 0)
            return false;
        bytes += static_cast<char>(HexDigit(pair[0]) * 16 + HexDigit(pair[1]));
        start = comma + 1;
    }
    return true;
}

bool ParseDword(std::string_view text, std::uint32_t& value)
{
    // Eight hex digits fill 32 bits exactly, so the length limit also rules out overflow below.
    // Shorter forms are accepted: "1f" gives 1 * 16 + 15 = 31.
    if (text.empty() || text.size() > 8)
        return false;
    value = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

[[noreturn]] void InvalidType(std::string_view name)
{
    throw ERegistryException("Invalid data type for '" + std::string(name) + "'");
}

} // namespace

// Splits at backslashes, trims each part and joins the non-empty ones with single backslashes. A
// path of only blanks and backslashes becomes "", the root.
std::string NormalizeKeyPath(std::string_view keyPath)
{
    std::string result;
    size_t start = 0;
    while (start <= keyPath.size()) {
        size_t end = keyPath.find('\\', start);
        if (end == std::string_view::npos)
            end = keyPath.size();
        const std::string part = Trim(keyPath.substr(start, end - start));
        if (!part.empty()) {
            if (!result.empty())
                result += '\\';
            result += part;
        }
        start = end + 1;
    }
    return result;
}

// Tries the quote first, then the type prefixes; text with neither is a plain string, including
// the empty value and unknown prefixes such as "foo:1". Type stays Unknown until a branch has
// parsed its content completely.
TRegValue ParseRegValue(std::string_view raw)
{
    TRegValue value;
    std::string_view rest;
    if (!raw.empty() && raw[0] == '"') {
        if (ParseQuoted(raw, value.Text))
            value.Type = TRegDataType::String;
    } else if (!StartsWithPrefix(raw, rest)) {
        value.Type = TRegDataType::String;
        value.Text = std::string(raw);
    } else if (StartsText("sz:", raw, CP_SINGLE_BYTE)) {
        value.Type = TRegDataType::String;
        // Taken literally: quotes, escapes and blanks after "sz:" are not interpreted, so "sz: a"
        // gives " a".
        value.Text = std::string(rest);
    } else if (StartsText("dword:", raw, CP_SINGLE_BYTE)) {
        if (ParseDword(Trim(rest), value.Number))
            value.Type = TRegDataType::Integer;
    } else if (ParseBinary(rest, value.Text)) {
        value.Type = TRegDataType::Binary;
    }
    // A failed parse may have left decoded bytes in Text; they must not show beside the type
    // Unknown.
    if (value.Type == TRegDataType::Unknown)
        value.Text.clear();
    return value;
}

std::string FormatRegString(std::string_view text)
{
    std::string_view rest;
    // Plain form is allowed only if reading gives the same text back. The INI layer trims blanks
    // at the ends, a leading quote would start the quoted form, and a text such as "dword:5" would
    // come back as a number.
    bool plain = !text.empty() && static_cast<unsigned char>(text.front()) > ' '
        && static_cast<unsigned char>(text.back()) > ' ' && text.front() != '"' && !StartsWithPrefix(text, rest);
    for (char c : text) {
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7F)
            plain = false;
    }
    if (plain)
        return std::string(text);
    // Only the quoted form escapes backslashes, because ParseRegValue does not unescape plain
    // text. A control byte such as 0x1F becomes \x1f, and bytes from 0x80 up pass unchanged.
    static const char* const hex = "0123456789abcdef";
    std::string quoted = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': quoted += "\\\\"; break;
        case '"': quoted += "\\\""; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (byte < ' ' || byte == 0x7F) {
                quoted += "\\x";
                quoted += hex[byte >> 4];
                quoted += hex[byte & 15];
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

std::string FormatRegInteger(std::uint32_t value)
{
    // The longest result, such as "dword:0000000a" for 10, takes 14 characters and the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "dword:%08x", value);
    return buffer;
}

std::string FormatRegBinary(std::string_view bytes)
{
    static const char* const hex = "0123456789abcdef";
    std::string text = "hex:";
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The unsigned byte keeps both table indexes within 0 to 15; a negative char would index
        // outside the table.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (i > 0)
            text += ',';
        text += hex[byte >> 4];
        text += hex[byte & 15];
    }
    return text;
}

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

std::string TRegistry::StorePath()
{
    const char* path = std::getenv("QVX_MACHINE_STORE");
    return path && *path ? std::string(path) : std::string(DefaultStorePath);
}

bool TRegistry::OpenKeyReadOnly(std::string_view keyPath)
{
    // Closing first means that a failed open leaves no key open, rather than the previous one.
    CloseKey();
    auto store = std::make_unique<TIniFile>(StorePath());
    std::optional<std::string> section = FindKeySection(*store, keyPath);
    if (!section)
        return false;
    m_store = std::move(store);
    // An empty section name marks a key that exists only as a parent: it is open and can list
    // child keys, but has no values.
    m_section = std::move(*section);
    m_currentPath = NormalizeKeyPath(keyPath);
    return true;
}

bool TRegistry::KeyExists(std::string_view keyPath) const
{
    const TIniFile store(StorePath());
    return FindKeySection(store, keyPath).has_value();
}

void TRegistry::CloseKey()
{
    m_store.reset();
    m_section.clear();
    m_currentPath.clear();
}

bool TRegistry::ValueExists(std::string_view name) const
{
    // The check for an empty section keeps parent-only keys from being looked up as a section
    // named "". The typed readers rely on this test before they touch m_store.
    return m_store && !m_section.empty() && m_store->ValueExists(m_section, name);
}

TRegDataType TRegistry::GetDataType(std::string_view name) const
{
    if (!ValueExists(name))
        return TRegDataType::Unknown;
    return ParseRegValue(m_store->ReadString(m_section, name, "")).Type;
}

std::string TRegistry::ReadString(std::string_view name) const
{
    if (!ValueExists(name))
        return {};
    TRegValue value = ParseRegValue(m_store->ReadString(m_section, name, ""));
    if (value.Type != TRegDataType::String)
        InvalidType(name);
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return.
    return std::move(value.Text);
}

int TRegistry::ReadInteger(std::string_view name) const
{
    if (!ValueExists(name))
        InvalidType(name);
    const TRegValue value = ParseRegValue(m_store->ReadString(m_section, name, ""));
    if (value.Type != TRegDataType::Integer)
        InvalidType(name);
    // Numbers from 80000000 up come back negative: dword:ffffffff reads as -1.
    return static_cast<int>(value.Number);
}

std::string TRegistry::ReadBinaryData(std::string_view name) const
{
    if (!ValueExists(name))
        InvalidType(name);
    TRegValue value = ParseRegValue(m_store->ReadString(m_section, name, ""));
    if (value.Type != TRegDataType::Binary)
        InvalidType(name);
    return std::move(value.Text);
}

void TRegistry::GetValueNames(TStringList& names) const
{
    names.Clear();
    if (m_store && !m_section.empty())
        m_store->ReadSection(m_section, names);
}

void TRegistry::GetKeyNames(TStringList& names) const
{
    names.BeginUpdate();
    names.Clear();
    if (m_store) {
        const std::string prefix = m_currentPath.empty() ? std::string() : m_currentPath + "\\";
        TStringList sections;
        m_store->ReadSections(sections);
        for (const std::string& section : sections) {
            const std::string path = NormalizeKeyPath(section);
            if (!StartsText(prefix, path, CP_SINGLE_BYTE))
                continue;
            // Cuts the path at the next backslash: below "Software\", both "Software\QVX\A" and
            // "Software\QVX\B" give "QVX", which the IndexOf test adds once.
            const std::string child = path.substr(prefix.size(), path.find('\\', prefix.size()) - prefix.size());
            if (names.IndexOf(child) < 0)
                names.Add(child);
        }
    }
    names.EndUpdate();
}

TMachineStoreWriter::TMachineStoreWriter(std::string fileName)
    : m_file(std::move(fileName))
{
}

std::string TMachineStoreWriter::SectionFor(std::string_view keyPath) const
{
    const std::optional<std::string> section = FindKeySection(m_file, keyPath);
    // Reuses the spelling in the file when the section exists. A parent-only key yields "" and a
    // missing key nullopt; both get the normalized path, so a write creates a proper section.
    return section && !section->empty() ? *section : NormalizeKeyPath(keyPath);
}

void TMachineStoreWriter::WriteString(std::string_view keyPath, std::string_view name, std::string_view text)
{
    m_file.WriteString(SectionFor(keyPath), name, FormatRegString(text));
}

void TMachineStoreWriter::WriteInteger(std::string_view keyPath, std::string_view name, std::uint32_t value)
{
    m_file.WriteString(SectionFor(keyPath), name, FormatRegInteger(value));
}

void TMachineStoreWriter::WriteBinary(std::string_view keyPath, std::string_view name, std::string_view bytes)
{
    m_file.WriteString(SectionFor(keyPath), name, FormatRegBinary(bytes));
}

void TMachineStoreWriter::DeleteKey(std::string_view keyPath)
{
    // Names just the key's own section. Sections of keys below it are separate, and while they
    // remain the key still exists as their parent.
    m_file.EraseSection(SectionFor(keyPath));
}

void TMachineStoreWriter::Save() const
{
    m_file.UpdateFile();
}

} // namespace plat
