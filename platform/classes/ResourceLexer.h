#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct TResourceToken {
    enum class TKind : std::uint8_t { Eof, Identifier, Integer, Float, String, Binary, Symbol };

    TKind Kind = TKind::Eof;
    int Line = 1;
    // The token as written (the symbol itself for symbols); "end of resource" at the end.
    std::string Source;
    std::int64_t Integer = 0;
    double Float = 0;
    // String: the characters as UTF-16.
    std::u16string Chars;
    std::vector<std::uint8_t> Bytes;

    bool Is(char symbol) const { return Kind == TKind::Symbol && Source.size() == 1 && Source[0] == symbol; }
};

// Splits the text of a form resource into tokens. Identifiers keep their
// dots (Font.Name); a string token joins adjacent quoted parts and #nnn
// character codes; `{ ... }` yields the hexadecimal data as bytes. Raises
// EResourceError (Syntax) for what no token can start with.
class TResourceLexer {
public:
    TResourceLexer(std::string_view text, std::string resourceName);

    const TResourceToken& Current() const { return m_current; }
    void Next();
    [[noreturn]] void Fail(const TResourceToken& token, const std::string& text) const;
    const std::string& ResourceName() const { return m_resource; }

private:
    void SkipBlanks();
    void ReadIdentifier();
    void ReadNumber();
    void ReadString();
    void ReadBinary();
    char Peek(std::size_t ahead = 0) const;

    std::string_view m_text;
    std::string m_resource;
    std::size_t m_pos = 0;
    int m_line = 1;
    TResourceToken m_current;
};

} // namespace plat
