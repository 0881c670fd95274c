#include "language/DOMDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace qvx {
namespace {

// Each element says where it stands, so a test reads which one was found.
constexpr const char* kNested = R"(<Root At="root">
  <Group At="group 1">
    <lblDeep At="deep, first in document order"/>
  </Group>
  <lblDeep At="shallow, later"/>
  <Root At="inner root"/>
  <Group At="group 2"><lblLast At="last"/></Group>
</Root>
)";

std::string At(const pugi::xml_node& node)
{
    return node ? node.attribute("At").value() : "(none)";
}

TEST(DOMDocumentTest, FirstElementNamedAgreesWithTheXPathQuery)
{
    TDOMDocument document;
    ASSERT_TRUE(document.LoadXML(kNested, "nested.Lng"));
    const struct {
        const char* Name;
        const char* Expected;
    } cases[] = {
        {"lblDeep", "deep, first in document order"},
        {"Root", "root"},  // the root element itself counts
        {"Group", "group 1"},
        {"lblLast", "last"},
        {"lblNone", "(none)"},
        {"lbldeep", "(none)"},  // element names match exactly, case included
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(At(document.FirstElementNamed(c.Name)), c.Expected);
        EXPECT_EQ(At(TDOMDocument::SelectSingleNode(document.DocumentElement(), std::string("//") + c.Name).node()),
                  c.Expected);
    }
}

TEST(DOMDocumentTest, ANewLoadReplacesTheIndex)
{
    TDOMDocument document;
    ASSERT_TRUE(document.LoadXML(kNested, "nested.Lng"));
    ASSERT_EQ(At(document.FirstElementNamed("lblDeep")), "deep, first in document order");

    ASSERT_TRUE(document.LoadXML(R"(<Other><lblNew At="new"/></Other>)", "other.Lng"));
    EXPECT_EQ(At(document.FirstElementNamed("lblNew")), "new");
    EXPECT_EQ(At(document.FirstElementNamed("lblDeep")), "(none)");

    EXPECT_FALSE(document.LoadXML("<Broken>", "broken.Lng"));
    EXPECT_EQ(At(document.FirstElementNamed("Broken")), "(none)");
    EXPECT_FALSE(document.Load("/nonexistent/package.Lng"));
    EXPECT_EQ(At(document.FirstElementNamed("lblNew")), "(none)");
}

TEST(DOMDocumentTest, NamesThatAreNoIdentifierGoThroughTheQuery)
{
    TDOMDocument document;
    ASSERT_TRUE(document.LoadXML(R"(<Root><a.b At="dotted"/><lbl At="plain"/></Root>)", "odd.Lng"));
    EXPECT_EQ(At(document.FirstElementNamed("a.b")), "dotted");
    // "lbl[1]" is a predicate to XPath, not an element name.
    EXPECT_EQ(At(document.FirstElementNamed("lbl[1]")), "plain");
    EXPECT_THROW(document.FirstElementNamed("lbl]"), pugi::xpath_exception);
}

} // namespace
} // namespace qvx
