#include "language/DOMDocument.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace qvx {

namespace {

constexpr unsigned kParseOptions = pugi::parse_default;
// Negative codes: the file could not be read at all.
constexpr int kCannotOpen = -1;

std::string TokenAt(std::string_view text, std::size_t offset)
{
    if (offset >= text.size())
        return "end of file";
    std::size_t end = offset;
    while (end < text.size() && end - offset < 20 && text[end] != '\n' && text[end] != '\r')
        ++end;
    return "'" + std::string(text.substr(offset, end - offset)) + "'";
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
        content.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad()) {
        m_document.reset();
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

std::shared_ptr<TDOMDocument> CoDOMDocument()
{
    return std::make_shared<TDOMDocument>();
}

} // namespace qvx
