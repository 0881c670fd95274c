#pragma once

#include "platform/core/StringList.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

// An INI file read whole when constructed. A missing or unreadable file reads
// as empty. Section and key names match without regard to case; the first
// occurrence of a key wins (later sections of the same name add keys the
// first lacks). Lines are split at LF (a CR before it is dropped); names and
// values are trimmed; lines starting with ';' and lines without '=' are
// ignored, and so are NUL and other control bytes' effects beyond trimming.
// Writes change the copy in memory; UpdateFile saves it, keeping the order
// and the comments of what was there.
class TIniFile {
public:
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return m_fileName; }

    // `defaultValue` only when the key is missing: a present empty value reads "".
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // A missing or non-numeric value gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // A number (true when not 0) or True/False, Yes/No; anything else gives the default.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Key names of the section, in file order.
    void ReadSection(std::string_view section, TStringList& keys) const;
    void ReadSections(TStringList& sections) const;
    // "key=value" lines of the section, in file order.
    void ReadSectionValues(std::string_view section, TStringList& lines) const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);
    // Writes beside the file and renames over it; raises EInOutError naming the file.
    void UpdateFile() const;

private:
    struct Line {
        std::string Key; // empty for comments and other kept text
        std::string Value;
        std::string Raw;
    };
    struct Section {
        std::string Name;
        std::vector<Line> Lines;
        std::unordered_map<std::string, size_t> Index; // upper-case key -> line
    };

    void Parse(std::string_view text);
    const Section* FindSection(std::string_view name) const;
    Section& SectionForWrite(std::string_view name);
    const Line* FindLine(std::string_view section, std::string_view key) const;
    static void Reindex(Section& section);

    std::string m_fileName;
    std::vector<Line> m_preamble; // lines before the first section
    std::vector<Section> m_sections;
    std::unordered_map<std::string, size_t> m_sectionIndex; // upper-case name -> section
    bool m_crlf = false;
};

} // namespace plat
