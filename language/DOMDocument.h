#pragma once

#include "language/ElementIndex.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace qvx {

// An XML document of a language package with the few operations the
// language controller uses: load, root element, first node of an XPath
// query, parse error code and reason. Attribute values keep their bytes as
// written (GB, Big5 or ASCII packages alike); no code page is applied.
class TDOMDocument {
public:
    // Replaces the content by the file's. On failure the document has no root
    // element and ErrorCode()/Reason() tell why; the reason names the file,
    // the line and the text where the parser stopped.
    bool Load(const std::string& fileName);
    // The same for a text in memory; `name` stands for the file in the reason.
    bool LoadXML(std::string_view text, const std::string& name);

    // None when no document is loaded.
    pugi::xml_node DocumentElement() const;
    // The first node the query selects from context, in document order; none
    // when it selects nothing. Raises pugi::xpath_exception for a query that
    // is no XPath expression.
    static pugi::xpath_node SelectSingleNode(const pugi::xml_node& context, const std::string& query);
    // What "//name" selects: the first element of that name in document
    // order, the root element included; none when there is none or no
    // document is loaded. Plain identifiers are answered from an index built
    // once per loaded document, so that a form of n components costs O(n)
    // rather than n walks of the whole tree; any other name goes through the
    // XPath query and raises as it does.
    pugi::xml_node FirstElementNamed(std::string_view name) const;

    // 0 after a successful load.
    int ErrorCode() const { return m_errorCode; }
    const std::string& Reason() const { return m_reason; }

private:
    bool CannotRead(const std::string& fileName);
    // Takes the parse's outcome; text is what was parsed, as it was, for
    // the reason of a failure.
    bool Loaded(const pugi::xml_parse_result& result, std::string_view text, const std::string& name);

    pugi::xml_document m_document;
    // The document's element, kept from the load: the reader asks for it
    // at every component of a form.
    pugi::xml_node m_root;
    mutable TElementIndex m_firstByName;
    int m_errorCode = 0;
    std::string m_reason;
};

// The one place that creates package documents.
std::shared_ptr<TDOMDocument> CoDOMDocument();

} // namespace qvx
