#include "language/DOMDocument.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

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
    // One read of the whole file: through a stream iterator a byte at a time
    // the read cost a sixth of applying a package.
    if (file) {
        std::ostringstream whole;
        whole << file.rdbuf();
        content = std::move(whole).str();
    }
    if (!file.is_open() || file.bad()) {
        m_document.reset();
        m_firstByName.clear();
        m_indexed = false;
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
    m_firstByName.clear();
    m_indexed = false;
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
    const pugi::xml_node root = DocumentElement();
    if (!root)
        return {};
    if (!IsIdentifier(name))
        return SelectSingleNode(root, "//" + std::string(name)).node();
    if (!m_indexed)
        IndexNames();
    const auto found = m_firstByName.find(name);
    return found == m_firstByName.end() ? pugi::xml_node() : found->second;
}

// One walk in document order (pre-order, without recursion: a package may
// nest deeply); the first element of each name keeps its place.
void TDOMDocument::IndexNames() const
{
    m_firstByName.clear();
    const pugi::xml_node top = m_document;
    for (pugi::xml_node node = top.first_child(); node;) {
        if (node.type() == pugi::node_element)
            m_firstByName.try_emplace(node.name(), node);
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node && !node.next_sibling() && node != top)
            node = node.parent();
        node = node && node != top ? node.next_sibling() : pugi::xml_node();
    }
    m_indexed = true;
}

std::shared_ptr<TDOMDocument> CoDOMDocument()
{
    return std::make_shared<TDOMDocument>();
}

} // namespace qvx
