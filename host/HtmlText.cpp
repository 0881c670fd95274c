/*
 * Turns HTML into plain lines in one pass over the characters. A tag is cut out up to its ">" and
 * only changes state: where text goes (title, current line or nowhere) or whether the current line
 * ends. Other characters, decoded entities included, pass through one Reader, which squeezes
 * blanks and holds the unfinished line. A line reaches the result only at a break, so a last break
 * after the loop keeps the tail.
 */
#include "host/HtmlText.h"

#include "platform/core/StrUtils.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace kestor {

namespace {

constexpr std::array kBreakingTags{"p", "br", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol",
                                   "table", "pre", "blockquote", "hr"};

// The tag's name in lower case, without "/" and attributes.
std::string TagName(std::string_view tag)
{
    std::size_t start = tag.starts_with("/") ? 1 : 0;
    std::size_t end = start;
    // The name ends at the first character that is not alphanumeric: "/P" gives "p", "br/" gives
    // "br". The cast keeps bytes above 0x7F in the range isalnum accepts.
    while (end < tag.size() && std::isalnum(static_cast<unsigned char>(tag[end])))
        ++end;
    return plat::LowerCase(std::string(tag.substr(start, end - start)));
}

bool Breaks(const std::string& name)
{
    for (const char* tag : kBreakingTags)
        if (name == tag)
            return true;
    return false;
}

// Code 0x20AC takes the three-byte branch: 0xE0|2, 0x80|2 and 0x80|0x2C give E2 82 AC. A code from
// 0x110000 up appends nothing.
void AppendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x110000) {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Decodes the entity at html[at] ("&...;") into out; answers its length,
// 0 when it is no entity (the "&" then stands for itself).
std::size_t Entity(std::string_view html, std::size_t at, std::string& out)
{
    const auto end = html.find(';', at);
    // At most nine characters may stand between "&" and ";", so a plain "&" does not pair with a
    // distant semicolon.
    if (end == std::string_view::npos || end - at > 10)
        return 0;
    const std::string name(html.substr(at + 1, end - at - 1));
    static const std::array<std::pair<const char*, const char*>, 6> named{
        {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}}};
    for (const auto& [entity, text] : named)
        if (name == entity) {
            out += text;
            return end - at + 1;
        }
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        char* stop = nullptr;
        const unsigned long code = std::strtoul(name.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
        // The whole name must be digits, so "#12a" is refused; "#x" has none and is refused by its
        // code 0.
        if (stop && *stop == '\0' && code > 0) {
            AppendUtf8(out, code);
            return end - at + 1;
        }
    }
    return 0;
}

class Reader {
public:
    void Text(char c, std::string& target)
    {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank) {
            // A blank is only noted here and written once another character follows, so "a \n b"
            // becomes "a b".
            m_pendingBlank = !target.empty();
            return;
        }
        if (m_pendingBlank)
            target += ' ';
        m_pendingBlank = false;
        target += c;
    }
    void Break(std::vector<std::string>& lines)
    {
        // Empty lines are dropped, so "</p><p>" ends one line and not two.
        if (!m_line.empty())
            lines.push_back(std::move(m_line));
        m_line.clear();
        m_pendingBlank = false;
    }
    std::string& Line() { return m_line; }

private:
    std::string m_line;
    bool m_pendingBlank = false;
};

} // namespace

HtmlText ReadHtmlText(std::string_view html)
{
    HtmlText text;
    Reader reader;
    bool inTitle = false;
    bool skipping = false; // head, script, style
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            const auto close = html.find('>', i);
            if (close == std::string_view::npos)
                break;
            const std::string_view tag = html.substr(i + 1, close - i - 1);
            const std::string name = TagName(tag);
            const bool ending = tag.starts_with("/");
            if (name == "title")
                inTitle = !ending;
            else if (name == "head" || name == "script" || name == "style")
                skipping = !ending;
            else if (Breaks(name))
                reader.Break(text.Lines);
            if (name == "li" && !ending)
                reader.Line() = "- ";
            i = close;
            continue;
        }
        std::string& target = inTitle ? text.Title : reader.Line();
        // The title sits inside the skipped head, so inTitle outranks skipping.
        if (skipping && !inTitle)
            continue;
        if (c == '&') {
            std::string decoded;
            if (const std::size_t length = Entity(html, i, decoded)) {
                // A decoded "<" goes in as text and is not taken for a tag; a decoded nbsp is
                // squeezed like other blanks.
                for (char d : decoded)
                    reader.Text(d, target);
                i += length - 1;
                continue;
            }
        }
        reader.Text(c, target);
    }
    reader.Break(text.Lines);
    return text;
}

} // namespace kestor
