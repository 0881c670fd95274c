/*
 * Splits resource text into tokens, one at a time, holding the latest in m_current. Next skips
 * blanks, notes the line and picks a reader by the first character; the reader advances m_pos past
 * the token and fills in its kind, source and value. Malformed input leaves through Fail as a
 * Syntax error carrying the token's line and source text.
 */
#include "platform/classes/ResourceLexer.h"

#include "platform/classes/ResourceError.h"
#include "platform/core/CodePage.h"
#include "platform/core/StrUtils.h"

#include <charconv>

namespace plat {

namespace {

bool IsIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsIdentChar(char c)
{
    return IsIdentStart(c) || IsDigit(c);
}

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Also the answer for the '\0' that Peek gives past the end, so digit loops stop there without
    // a bounds check of their own.
    return -1;
}

} // namespace

TResourceLexer::TResourceLexer(std::string_view text, std::string resourceName)
    : m_text(text)
    , m_resource(std::move(resourceName))
{
    // The first token is ready after construction, so the constructor itself can raise a syntax
    // error.
    Next();
}

char TResourceLexer::Peek(std::size_t ahead) const
{
    std::size_t at = m_pos + ahead;
    return at < m_text.size() ? m_text[at] : '\0';
}

void TResourceLexer::Fail(const TResourceToken& token, const std::string& text) const
{
    throw EResourceError(TResourceErrorKind::Syntax, m_resource, token.Line, token.Source, text);
}

void TResourceLexer::SkipBlanks()
{
    // The cast keeps bytes from 0x80 up from counting as blanks where char is signed and they
    // would be negative.
    while (m_pos < m_text.size() && static_cast<unsigned char>(m_text[m_pos]) <= ' ') {
        if (m_text[m_pos] == '\n')
            ++m_line;
        ++m_pos;
    }
}

void TResourceLexer::Next()
{
    SkipBlanks();
    m_current = TResourceToken{};
    m_current.Line = m_line;
    if (m_pos >= m_text.size()) {
        m_current.Source = "end of resource";
        return;
    }
    char c = Peek();
    // A sign starts a number only when a digit or '$' follows. Otherwise '+' is a symbol of its
    // own, and '-' is rejected below.
    if (IsIdentStart(c))
        ReadIdentifier();
    else if (IsDigit(c) || c == '$' || ((c == '-' || c == '+') && (IsDigit(Peek(1)) || Peek(1) == '$')))
        ReadNumber();
    else if (c == '\'' || c == '#')
        ReadString();
    else if (c == '{')
        ReadBinary();
    else {
        m_current.Kind = TResourceToken::TKind::Symbol;
        m_current.Source = std::string(1, c);
        ++m_pos;
        static constexpr std::string_view symbols = "=:[](),<>+";
        if (symbols.find(c) == std::string_view::npos)
            Fail(m_current, "Syntax error: unexpected character '" + m_current.Source + "'");
    }
}

void TResourceLexer::ReadIdentifier()
{
    std::size_t start = m_pos;
    // A dot belongs to the identifier only when a name follows, so dmWOPI27.dsMain is one token.
    while (IsIdentChar(Peek()) || (Peek() == '.' && IsIdentStart(Peek(1))))
        ++m_pos;
    m_current.Kind = TResourceToken::TKind::Identifier;
    m_current.Source = std::string(m_text.substr(start, m_pos - start));
}

void TResourceLexer::ReadNumber()
{
    std::size_t start = m_pos;
    bool negative = false;
    if (Peek() == '-' || Peek() == '+') {
        negative = Peek() == '-';
        ++m_pos;
    }
    if (Peek() == '$') {
        ++m_pos;
        std::size_t digits = m_pos;
        while (HexValue(Peek()) >= 0)
            ++m_pos;
        m_current.Source = std::string(m_text.substr(start, m_pos - start));
        std::uint64_t value = 0;
        // Parsed as unsigned so that all 64 bits can be written: $FFFFFFFFFFFFFFFF becomes -1, and
        // -$10 becomes -16. A lone '$' or more than 64 bits fails.
        auto [end, error] = std::from_chars(m_text.data() + digits, m_text.data() + m_pos, value, 16);
        if (digits == m_pos || error != std::errc())
            Fail(m_current, "Syntax error: invalid number '" + m_current.Source + "'");
        m_current.Kind = TResourceToken::TKind::Integer;
        m_current.Integer = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
        return;
    }
    bool isFloat = false;
    while (IsDigit(Peek()))
        ++m_pos;
    if (Peek() == '.' && IsDigit(Peek(1))) {
        isFloat = true;
        ++m_pos;
        while (IsDigit(Peek()))
            ++m_pos;
    }
    if ((Peek() == 'e' || Peek() == 'E')
        && (IsDigit(Peek(1)) || ((Peek(1) == '-' || Peek(1) == '+') && IsDigit(Peek(2))))) {
        isFloat = true;
        // Skips the 'e' and the sign or first digit after it, both already checked: 1e-5 continues
        // at 5, while 1e5 is at its end.
        m_pos += 2;
        while (IsDigit(Peek()))
            ++m_pos;
    }
    m_current.Source = std::string(m_text.substr(start, m_pos - start));
    // A letter, '_' or digit directly after the number is an error, so 12abc fails with '12a'
    // instead of splitting into two tokens.
    if (IsIdentChar(Peek()))
        Fail(m_current, "Syntax error: invalid number '" + m_current.Source + Peek() + "'");
    // std::from_chars accepts a leading '-' but no '+', so only the plus is removed.
    std::string digits = m_current.Source[0] == '+' ? m_current.Source.substr(1) : m_current.Source;
    if (isFloat) {
        m_current.Kind = TResourceToken::TKind::Float;
        if (!TryStrToFloat(digits, m_current.Float))
            Fail(m_current, "Syntax error: invalid number '" + m_current.Source + "'");
        return;
    }
    m_current.Kind = TResourceToken::TKind::Integer;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), m_current.Integer);
    if (error != std::errc())
        Fail(m_current, "Syntax error: integer out of range '" + m_current.Source + "'");
}

void TResourceLexer::ReadString()
{
    std::size_t start = m_pos;
    m_current.Kind = TResourceToken::TKind::String;
    // Quoted parts and character codes that touch form one string: 'a'#13#10'b' yields four UTF-16
    // units.
    while (Peek() == '\'' || Peek() == '#') {
        if (Peek() == '#') {
            ++m_pos;
            bool hex = Peek() == '$';
            if (hex)
                ++m_pos;
            std::size_t digits = m_pos;
            while (hex ? HexValue(Peek()) >= 0 : IsDigit(Peek()))
                ++m_pos;
            unsigned code = 0;
            auto [end, error] = std::from_chars(m_text.data() + digits, m_text.data() + m_pos, code, hex ? 16 : 10);
            // A code fills exactly one UTF-16 unit, hence the limit of 0xFFFF.
            if (digits == m_pos || error != std::errc() || code > 0xFFFF) {
                m_current.Source = std::string(m_text.substr(start, m_pos - start));
                Fail(m_current, "Syntax error: invalid character code '" + m_current.Source + "'");
            }
            m_current.Chars.push_back(static_cast<char16_t>(code));
            continue;
        }
        ++m_pos;
        std::string part;
        for (;;) {
            // A quoted part must close on its own line, so no line counting is needed here.
            if (m_pos >= m_text.size() || Peek() == '\n' || Peek() == '\r') {
                m_current.Source = std::string(m_text.substr(start, m_pos - start));
                Fail(m_current, "Syntax error: unterminated string " + m_current.Source);
            }
            // A doubled quote stands for one: the first is skipped and the second appended, so
            // 'it''s' reads as it's.
            if (Peek() == '\'') {
                if (Peek(1) != '\'')
                    break;
                ++m_pos;
            }
            part += Peek();
            ++m_pos;
        }
        ++m_pos;
        // Converted only once the part is complete, because a UTF-8 character may span several
        // bytes.
        m_current.Chars += Utf8ToUtf16(part);
    }
    m_current.Source = std::string(m_text.substr(start, m_pos - start));
}

void TResourceLexer::ReadBinary()
{
    int startLine = m_line;
    ++m_pos;
    m_current.Kind = TResourceToken::TKind::Binary;
    m_current.Source = "{";
    int high = -1;
    for (;;) {
        // Blanks may stand between any two digits, even within a byte, and line breaks among them
        // still count.
        SkipBlanks();
        char c = Peek();
        if (c == '}')
            break;
        int value = HexValue(c);
        if (value < 0) {
            TResourceToken bad;
            bad.Line = m_line;
            bad.Source = m_pos < m_text.size() ? std::string(1, c) : "end of resource";
            Fail(bad, "Syntax error: invalid binary data '" + bad.Source + "'");
        }
        ++m_pos;
        // high holds the first digit of a byte, or -1 when none is waiting. For 4A it becomes 4,
        // then 4 * 16 + 10 stores 74.
        if (high < 0) {
            high = value;
        } else {
            m_current.Bytes.push_back(static_cast<std::uint8_t>(high * 16 + value));
            high = -1;
        }
    }
    ++m_pos;
    // A digit without a partner is reported at the opening brace's line, whereas a bad character
    // is reported at its own.
    if (high >= 0) {
        m_current.Line = startLine;
        Fail(m_current, "Syntax error: odd number of hexadecimal digits in binary data");
    }
}

} // namespace plat
