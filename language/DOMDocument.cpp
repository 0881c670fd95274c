#include "language/DOMDocument.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace qvx {

namespace {

constexpr unsigned kParseOptions = pugi::parse_default;
// Negative codes: the file could not be read at all.
constexpr int kCannotOpen = -1;
// What a file of no known size is first read in.
constexpr std::size_t kFirstRead = 64 * 1024;

std::string TokenAt(std::string_view text, std::size_t offset)
{
    if (offset >= text.size())
        return "end of file";
    std::size_t end = offset;
    while (end < text.size() && end - offset < 20 && text[end] != '\n' && text[end] != '\r')
        ++end;
    std::string token(1, '\'');
    token.append(text.substr(offset, end - offset));
    return token += '\'';
}

// A name that "//" + name reads as a plain name test.
bool IsIdentifier(std::string_view name)
{
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !letter(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// One read of the whole file into a text of its size: through a stream
// iterator a byte at a time the read cost a sixth of applying a package, and
// through a string stream a copy more. The size is only a hint: a file that
// grows meanwhile, or one of no size (a pipe), is read to its end as well.
std::string ReadWhole(std::streambuf& file, const std::string& fileName)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    std::string content(error ? kFirstRead : static_cast<std::size_t>(size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        const auto room = static_cast<std::streamsize>(content.size() - used);
        used += static_cast<std::size_t>(file.sgetn(content.data() + used, room));
        if (used < content.size())
            break;
        content.resize(content.size() * 2);
    }
    content.resize(used);
    return content;
}

int LineAt(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

} // namespace

bool TDOMDocument::Load(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    std::string content;
    if (file)
        content = ReadWhole(*file.rdbuf(), fileName);
    if (!file.is_open() || file.bad()) {
        m_document.reset();
        m_firstByName.Clear();
        m_errorCode = kCannotOpen;
        m_reason = fileName + ": the file cannot be read";
        return false;
    }
    return LoadXML(content, fileName);
}

bool TDOMDocument::LoadXML(std::string_view text, const std::string& name)
{
    const pugi::xml_parse_result result =
        m_document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    m_firstByName.Clear();
    if (result) {
        m_errorCode = 0;
        m_reason.clear();
        return true;
    }
    // A partly parsed tree is no document.
    m_document.reset();
    m_errorCode = static_cast<int>(result.status);
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    m_reason = name + "(" + std::to_string(LineAt(text, offset)) + "): " + result.description() + " at "
        + TokenAt(text, offset);
    return false;
}

pugi::xml_node TDOMDocument::DocumentElement() const
{
    return m_document.document_element();
}

pugi::xpath_node TDOMDocument::SelectSingleNode(const pugi::xml_node& context, const std::string& query)
{
    return context.select_node(query.c_str());
}

pugi::xml_node TDOMDocument::FirstElementNamed(std::string_view name) const
{
    // Built only for a document with a root element.
    if (m_firstByName.Built() && IsIdentifier(name))
        return m_firstByName.Find(name);
    const pugi::xml_node root = DocumentElement();
    if (!root)
        return {};
    if (!IsIdentifier(name))
        return SelectSingleNode(root, "//" + std::string(name)).node();
    m_firstByName.Build(m_document);
    return m_firstByName.Find(name);
}

std::shared_ptr<TDOMDocument> CoDOMDocument()
{
    return std::make_shared<TDOMDocument>();
}

} // namespace qvx
