#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace razarodezo {

// A double-byte code page as the system's iconv knows it, unfolded once into
// two lookup tables so that a conversion never calls iconv per character.
class CodePageTable {
public:
    static const CodePageTable& GB();
    static const CodePageTable& Big5();

    // Code-page bytes to UTF-8. An unknown double-byte character becomes
    // U+FF1F "？"; a high byte that starts no character becomes "?".
    std::string Decode(std::string_view bytes) const;
    // UTF-8 to code-page bytes. A character without a form in this code page
    // takes the character at the same place in `original` when that text has
    // as many characters and this one has a form; otherwise it becomes the
    // code page's own "？".
    std::string Encode(std::string_view utf8, std::string_view original = {}) const;

    bool IsTrail(unsigned char byte) const;

private:
    CodePageTable(const char* iconvName, unsigned char trailLow2, std::uint16_t replacement);

    void Unfold(const char* iconvName);
    static void AppendUtf8(std::string& out, char32_t cp);
    bool HasForm(char32_t cp) const;
    void AppendCode(std::string& out, char32_t cp) const;

    unsigned char m_trailLow2; // start of the upper trail range (0x80 GB, 0xA1 Big5)
    std::uint16_t m_replacement;
    std::vector<char32_t> m_decode;       // (lead << 8 | trail), or a single byte
    std::vector<std::uint16_t> m_encode;  // BMP code point to code; 0 = none
};

} // namespace razarodezo
